#pragma once
// The identity of a kind of child window, declared once by the window and
// used both to name the window (object name, caption) and to register it
// under the menu item that opens it.

#include <QString>

namespace rbi::ui {

struct WindowIdentity {
    QString menuItem; // e.g. "mniVentasporMes1": the key of the permissions
    QString className; // e.g. "TFReporteVentasporMes"
    QString objectName; // e.g. "FReporteVentasporMes"
    QString caption; // e.g. "Histórico de Ventas"
};

} // namespace rbi::ui
