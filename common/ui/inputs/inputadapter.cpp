/*
 * Default answers for an adapter: every widget is listed and takes input, and it offers no example
 * values.
 */
#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

bool InputAdapter::listed(const QWidget *) const
{
    return true;
}

bool InputAdapter::takesInput(const QWidget *) const
{
    return true;
}

QStringList InputAdapter::examples(const QWidget *) const
{
    return {};
}

} // namespace rbi::ui
