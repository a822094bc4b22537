/*
 * Brings a pending edit to an end before a window goes on. Open grid editors are committed first.
 * A row not in edit or insert passes, an unmodified one is abandoned silently, and a modified one
 * is settled by the user's yes, no or cancel answer.
 */
#include "common/ui/pendingedit.h"

#include "common/ui/datagrid.h"
#include "data/dataset.h"
#include "data/messages.h"

namespace rbi::ui {

QString saveChangesQuestion()
{
    return QStringLiteral("¿Desea guardar los cambios?");
}

bool settlePendingEdit(data::DataSet *ds, const std::function<void()> &discard, bool editingIsChange)
{
    // There is nothing pending without a data set or with an inactive one.
    if (!ds || !ds->isActive())
        return true;
    if (!DataGrid::commitEditorsOf(ds))
        return false;
    const auto abandon = [&] {
        if (discard)
            discard();
        else
            ds->cancel();
    };
    if (ds->state() != data::DataSet::State::Edit && ds->state() != data::DataSet::State::Insert)
        return true;
    if (!editingIsChange && !ds->isModified()) {
        abandon();
        return true;
    }
    switch (askYesNoCancel(saveChangesQuestion())) {
    case Answer::Yes:
        // The post runs through guarded, and its result is returned unchanged.
        return guarded([ds] { ds->post(); });
    case Answer::No:
        abandon();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace rbi::ui
