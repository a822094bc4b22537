/*
 * Holds the window kinds in one static list, keyed by menu item, that add fills and find and all
 * read.
 */
#include "app/windowregistry.h"

namespace rbi {

namespace {

QList<WindowKind> &kinds()
{
    static QList<WindowKind> list;
    return list;
}

} // namespace

void WindowRegistry::add(const WindowKind &kind)
{
    for (auto &existing : kinds()) {
        // A repeated menu item replaces its entry in place, leaving one per item.
        if (existing.menuItem == kind.menuItem) {
            existing = kind;
            return;
        }
    }
    kinds().append(kind);
}

const WindowKind *WindowRegistry::find(const QString &menuItem)
{
    for (const auto &kind : kinds())
        if (kind.menuItem == menuItem)
            return &kind;
    return nullptr;
}

QList<WindowKind> WindowRegistry::all()
{
    return kinds();
}

} // namespace rbi
