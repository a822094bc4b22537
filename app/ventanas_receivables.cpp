// The windows of reports/receivables/ (receivables and payables aging,
// collections, receivables transactions, intercompany receipts, customer
// notes, telemarketing): one line per window, registerWindow<TFName>() with
// the window's header included above.

#include "app/windowregistry.h"

#include "reports/receivables/ucxcreptransaccionesintercompanias.h"
#include "reports/receivables/urepantiguedaddeloscobros.h"
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"
#include "reports/receivables/urepnotasclientes.h"
#include "reports/receivables/ureportetelemercadeo.h"
#include "reports/receivables/ureptransaccionescxc.h"

namespace rbi {

void registerReceivablesWindows()
{
    registerWindow<TFRepAntiguedadSaldosMultiCompanias>();
    registerWindow<TFRepAntiguedadSaldosMultiCompaniasCXP>();
    registerWindow<TFRepAntiguedaddeloscobros>();
    registerWindow<TfrepTransaccionesCxc>();
    registerWindow<TFCxcRepTransaccionesIntercompanias>();
    registerWindow<TFRepNotasClientes>();
    registerWindow<TFReporteTeleMercadeo>();
}

} // namespace rbi
