#pragma once
// The keyboard order of a window's fields.
//
// chainTabOrder() sets Tab to move through widgets in the order given. A
// widget that cannot take the focus itself but holds fields does not break
// the chain: a radio group is entered through its buttons (in an exclusive
// group only the checked one takes Tab, so Tab lands on the chosen item and
// the arrow keys move between the items), any other container through its
// focusable children. Widgets that take no focus at all are skipped.

#include <QList>

class QWidget;

namespace rbi::ui {

void chainTabOrder(const QList<QWidget *> &widgets);

// The widgets that represent widget in the Tab order, in order (widget
// itself when it takes the focus).
QList<QWidget *> tabStops(QWidget *widget);

} // namespace rbi::ui
