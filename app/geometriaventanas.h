#pragma once
// Where the child windows stand.
//
// A new window takes the size and position it had when last used (in this
// or an earlier session, remembered per window name in "ventanas.ini" in the
// base folder). A window without a remembered place opens cascaded below
// and to the right of the windows already open, never on top of the last
// one. Places are kept within the window area.

#include <QRect>
#include <QString>

class QMdiArea;
class QMdiSubWindow;

namespace rbi {

// Places a new child window's frame and follows its moves and resizes from
// then on.
void colocarVentana(QMdiArea *area, QMdiSubWindow *frame, const QString &nombre);

// The remembered place of a window (an invalid rectangle when none).
QRect geometriaGuardada(const QString &nombre);

// Writes the places of the windows still open (at the program's end).
void guardarGeometrias();

} // namespace rbi
