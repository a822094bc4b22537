/*
 * Drives a window under test through widgets found by object name: typing into fields, clicking
 * buttons, setting check boxes and choosing radio items. A missing widget ends the program with
 * qFatal, except in text(), which returns the marker "<no field>". column reads one named column
 * of a dataset from its first row to the end, and texts turns those values into strings.
 */
#include "support/windowinput.h"

#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "testutil/testutil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace rbi::test {

namespace {

template<typename T> T *found(QWidget *window, const QString &name, const char *what)
{
    auto *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no %s %s", what, qPrintable(name));
    return widget;
}

} // namespace

// A line edit or plain text edit gets the text; any other widget is left unchanged. The field's
// exit hook then runs, and its result is returned.
bool type(QWidget *window, const QString &field, const QString &text)
{
    auto *widget = found<QWidget>(window, field, "field");
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setPlainText(text);
    return ui::runOnExit(widget);
}

QString text(QWidget *window, const QString &field)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    return edit ? edit->text() : QStringLiteral("<no field>");
}

void click(QWidget *window, const QString &button)
{
    found<QAbstractButton>(window, button, "button")->click();
}

void check(QWidget *window, const QString &box, bool on)
{
    found<QCheckBox>(window, box, "check box")->setChecked(on);
}

void choose(QWidget *window, const QString &group, int item)
{
    found<ui::RadioGroup>(window, group, "radio group")->setItemIndex(item);
}

QVariantList column(data::DataSet &dataSet, const QString &name)
{
    QVariantList out;
    // An inactive dataset gives an empty list; otherwise it is rewound first, and the cursor is
    // left at the end.
    if (!dataSet.isActive())
        return out;
    toFirstRow(dataSet);
    while (!dataSet.eof()) {
        out << dataSet.value(name);
        dataSet.next();
    }
    return out;
}

QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

} // namespace rbi::test
