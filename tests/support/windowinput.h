#pragma once
// A window's fields reached by name, as a person uses them, for the window
// tests. Each ends the test program with a message naming what is missing
// (a test of a renamed field fails at once, saying which).

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace rbi::data {
class DataSet;
}

namespace rbi::test {

// Types text into a line edit or memo of window and leaves it (its exit
// handler runs). False when the handler refused the value.
bool type(QWidget *window, const QString &field, const QString &text);
// The text of a line edit of window ("<no field>" when it has none).
QString text(QWidget *window, const QString &field);
// Presses a button.
void click(QWidget *window, const QString &button);
// Checks or unchecks a check box.
void check(QWidget *window, const QString &box, bool on);
// Chooses item of a radio group (without its click handler).
void choose(QWidget *window, const QString &group, int item);

// The values of one column over every row of an open data set (from its
// first row; see toFirstRow()).
QVariantList column(data::DataSet &dataSet, const QString &name);
// The values as texts.
QStringList texts(const QVariantList &values);

} // namespace rbi::test
