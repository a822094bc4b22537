#pragma once
// The program's icon (a bar chart with a trend line on a blue tile): the
// drawing of packaging/reporteria-bi.svg, compiled in, painted at the sizes
// the window system asks for, so that the main window, every child window
// and every dialog show it instead of the toolkit's logo.

#include <QIcon>

namespace rbi {

QIcon iconoPrograma();

} // namespace rbi
