/*
 * Gives a combo box a value by an item's caption, describes its items as JSON, reads the current
 * caption back and offers captions spread over its items. setText() selects the matching item and
 * emits activated, as a user's pick would, so handlers connected to that signal run. An editable
 * combo takes text that matches no item as its edit text. The values from text() and examples()
 * are captions, the form setText() takes.
 */
#include "common/ui/inputs/listinput.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>

namespace rbi::ui {

bool ListInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QComboBox *>(widget);
}

QString ListInput::kind() const
{
    return QStringLiteral("lista");
}

InputAdapter::Entry ListInput::entry(const QWidget *widget) const
{
    // An editable combo is typed into; any other combo is chosen from.
    return static_cast<const QComboBox *>(widget)->isEditable() ? Entry::Typed : Entry::Choice;
}

InputAdapter::Outcome ListInput::setText(QWidget *widget, const QString &value) const
{
    auto *combo = static_cast<QComboBox *>(widget);
    // The exact match comes first: with items "Sur" and "SUR", the value "SUR" picks the second
    // item, not the first item that matches regardless of case.
    int index = combo->findText(value, Qt::MatchExactly);
    if (index < 0)
        index = combo->findText(value, Qt::MatchFixedString);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which is the signal of a user's pick. It is
        // emitted here so that handlers such as LookupComboBox::onActivated run.
        emit combo->activated(index);
    } else if (combo->isEditable()) {
        combo->setEditText(value);
    } else {
        return Outcome::unfitValue(value);
    }
    return Outcome::given();
}

void ListInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *combo = static_cast<const QComboBox *>(widget);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("elementos")] = QJsonArray::fromStringList(items);
    d[QStringLiteral("valor")] = combo->currentText();
    d[QStringLiteral("formato")] = QStringLiteral("texto del elemento");
    d[QStringLiteral("rechaza")] = combo->isEditable() ? QString() : QStringLiteral("un texto que no esté en la lista");
}

QString ListInput::text(const QWidget *widget) const
{
    const auto *combo = static_cast<const QComboBox *>(widget);
    // A non-editable combo with no item chosen gives a null string, so it has no value to give
    // back.
    return combo->currentIndex() >= 0 || combo->isEditable() ? combo->currentText() : QString();
}

QStringList ListInput::examples(const QWidget *widget) const
{
    const auto *combo = static_cast<const QComboBox *>(widget);
    QStringList values;
    // The indices are the first, middle and last, e.g. 0, 2 and 4 for five items. One item gives 0
    // three times, kept once; no items gives 0, 0 and -1, all out of range, so the list is empty.
    // A caption that repeats is kept once.
    for (int i : {0, combo->count() / 2, combo->count() - 1})
        if (i >= 0 && i < combo->count() && !values.contains(combo->itemText(i)))
            values << combo->itemText(i);
    return values;
}

} // namespace rbi::ui
