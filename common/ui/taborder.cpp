/*
 * Orders keyboard focus across a list of widgets by expanding each widget into the widgets Tab
 * stops at and linking all of them in one chain.
 */
#include "common/ui/taborder.h"

#include "common/ui/radiogroup.h"

#include <QRadioButton>
#include <QWidget>

namespace rbi::ui {

QList<QWidget *> tabStops(QWidget *widget)
{
    if (!widget)
        return {};
    if (widget->focusPolicy() != Qt::NoFocus)
        return {widget};
    QList<QWidget *> stops;
    // A radio group contributes each of its buttons in item order.
    if (auto *group = qobject_cast<RadioGroup *>(widget)) {
        for (int i = 0; i < group->count(); ++i)
            stops << group->button(i);
        return stops;
    }
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        stops << tabStops(child);
    return stops;
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        // Example: a line edit followed by a group of three items chain as edit, item 0, item 1,
        // item 2.
        for (QWidget *stop : tabStops(widget)) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

} // namespace rbi::ui
