#pragma once
// Opening and closing the child windows of the main window.
//
// AbrirVentana opens the window of a registered kind as a child of the
// window area, or brings the open one to the front (one window per kind), and
// records it in the window register `ayuda`. The window area is the main
// window's; tests may install their own.

#include "app/windowregistry.h"

#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace rbi {

// The area that holds the child windows (set by the main window).
void setAreaVentanas(QMdiArea *area);
QMdiArea *areaVentanas();

// Opens (or restores and raises) the window of the kind registered under
// menuItem and returns it (the window itself, not its MDI frame). Throws
// rbi::Error when no kind is registered under that name or no window area
// is set; errors of the window's own creation propagate. VentanaActual is
// set to the window's object name.
QWidget *AbrirVentana(const QString &menuItem);
QWidget *AbrirVentana(const WindowKind &kind);

// The open window of the kind registered under menuItem, or nullptr.
QWidget *VentanaAbierta(const QString &menuItem);

// Closes the active child window; with none, closes the main window.
void CerrarVentanaActiva();

// Refreshes the main window's status bar (user and location panels).
void TituloModulo();

// Records a window in the register `ayuda` (upper-cased name, caption) when
// it is not there yet, in its own transaction on vizEziraruvav. Errors are
// swallowed after the rollback: the register is informative only.
void RegistrarVentana(const QString &objectName, const QString &caption);

} // namespace rbi
