// The windows of reports/ledger/ (ledger detail, payroll): one line per window,
// registerWindow<TFName>() with the window's header included above.

#include "app/windowregistry.h"
#include "reports/ledger/urepdetallecontableauxiliar.h"
#include "reports/ledger/urepresumentransaccionesempleados.h"

namespace rbi {

void registerLedgerWindows()
{
    registerWindow<Tfrepdetallecontableauxiliar>();
    registerWindow<TfrepdetallecontableauxiliarGL>();
    registerWindow<TfrepResumenTransaccionesEmpleados>();
}

} // namespace rbi
