#pragma once
// Per-field hooks that the windows attach to their input widgets.
//
//  - The exit handler: runs when the field loses the focus to another control
//    (the validators fill the description beside a code field there); not
//    when the field's window closes or is destroyed. A field whose text holds
//    control characters refuses it (checkTypedText) before the handler runs. An rbi::Error or other
//    exception escaping it is shown in the standard error box (rbi::guarded)
//    and the field takes the focus back, as a field that refuses its value
//    does. The automation mode and the tests run it with runOnExit().
//  - The search marker: the fields that the main window's search button can
//    fill carry the dynamic property "tag" = 99.

#include <QWidget>
#include <functional>

namespace rbi::ui {

// Installs (or replaces) the exit handler of field. The handler lives as long
// as the field.
void setOnExit(QWidget *field, std::function<void()> handler);

// Whether field has an exit handler.
bool hasOnExit(const QWidget *field);

// Runs field's exit handler now, guarded, as when the user leaves the field;
// the focus leaving it afterwards (before a person comes back to it or types
// in it) runs no second check. Returns false when the handler raised an error
// (already shown); true otherwise, also without a handler.
bool runOnExit(QWidget *field);

// The name of a field as the user reads it: the text of the label that
// names it (its buddy, without "&" and a final ":"), else its accessible
// name, else its object name.
QString fieldLabel(const QWidget *field);

// What the user typed into a field: the text of a line edit, a memo or an
// editable combo box; a null string for any other widget.
QString typedText(const QWidget *field);

// Refuses control characters (U+0000-U+001F, U+007F) typed into a field
// before its value reaches any statement: an SQLite statement ends at a NUL,
// and a line break would let one value pass for several lines of a trace or
// of the automation output. A memo keeps its line breaks and tabs. Raises
// rbi::Refusal naming the field.
void checkTypedText(const QWidget *field);

// The numeric tag of a widget (dynamic property "tag"; 0 when unset).
int tag(const QWidget *widget);
void setTag(QWidget *widget, int value);

// The search marker: tag 99.
constexpr int SearchMarkerTag = 99;
void setSearchMarker(QWidget *field);
bool hasSearchMarker(const QWidget *field);

// A control that gives Enter a meaning of its own (a search box that
// searches, a list that chooses) is left out of Enter as Tab.
void setOwnsEnter(QWidget *control);
bool ownsEnter(const QWidget *control);

// Data-aware edits name the field they show (dynamic property "dataField");
// the search button searches that field instead of the edit's name.
void setDataField(QWidget *edit, const QString &field);
QString dataField(const QWidget *edit);

} // namespace rbi::ui
