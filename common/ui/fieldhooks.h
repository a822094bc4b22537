#pragma once
// Per-field hooks that the windows attach to their input widgets.
//
//  - The exit handler: runs when the field loses the focus (the validators
//    fill the description beside a code field there). An rbi::Error or other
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

// Runs field's exit handler now, guarded. Returns false when the handler
// raised an error (already shown); true otherwise, also without a handler.
bool runOnExit(QWidget *field);

// The numeric tag of a widget (dynamic property "tag"; 0 when unset).
int tag(const QWidget *widget);
void setTag(QWidget *widget, int value);

// The search marker: tag 99.
constexpr int SearchMarkerTag = 99;
void setSearchMarker(QWidget *field);
bool hasSearchMarker(const QWidget *field);

// Data-aware edits name the field they show (dynamic property "dataField");
// the search button searches that field instead of the edit's name.
void setDataField(QWidget *edit, const QString &field);
QString dataField(const QWidget *edit);

} // namespace rbi::ui
