#pragma once
// settlePendingEdit: what a window does with an edit still pending before it
// closes or loads other rows, so that a typed value is never dropped
// silently.
//
//  - a value still in a cell editor of a grid showing the data set is
//    stored first (a text the column refuses keeps the window as it is);
//  - an edit that changed no field is abandoned without a word (unless
//    `editingIsChange`: a window whose edit holds more than the fields, e.g.
//    a list of options, asks whenever the row is in editing);
//  - a changed row is the user's choice: "¿Desea guardar los cambios?"
//    Sí saves it (a failed save is shown and keeps the window as it is), No
//    abandons it (`discard`, by default the data set's cancel), Cancelar
//    keeps the window and the edit.
//
// Returns true when the window may go on (nothing pending any more).

#include <QString>
#include <functional>

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

QString saveChangesQuestion();

bool settlePendingEdit(rbi::data::DataSet *dataSet, const std::function<void()> &discard = {},
                       bool editingIsChange = false);

} // namespace rbi::ui
