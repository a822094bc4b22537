// The window kinds of the receivables and collections reports: one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"

#include "reports/receivables/ucxcreptransaccionesintercompanias.h"
#include "reports/receivables/urepantiguedaddeloscobros.h"
#include "reports/receivables/urepnotasclientes.h"
#include "reports/receivables/ureportetelemercadeo.h"
#include "reports/receivables/ureptransaccionescxc.h"

namespace rbi {

void registerReceivablesWindows()
{
    registerWindow<TFRepAntiguedaddeloscobros>();
    registerWindow<TfrepTransaccionesCxc>();
    registerWindow<TFCxcRepTransaccionesIntercompanias>();
    registerWindow<TFRepNotasClientes>();
    registerWindow<TFReporteTeleMercadeo>();
}

} // namespace rbi
