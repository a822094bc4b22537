/*
 * Gives a RadioGroup a choice by index or caption and clicks it as a person would. It describes
 * the items without their accelerator "&" and reads back the chosen index. text() and examples()
 * give indices, which setText() reads first. A disabled button is unfit and is left out of the
 * examples.
 */
#include "common/ui/inputs/radiogroupinput.h"

#include "common/ui/radiogroup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>

namespace rbi::ui {

namespace {

// A caption as the user reads it: without its accelerator's "&".
QString withoutAmpersand(QString caption)
{
    // Only the first "&" is removed: "&Sí" becomes "Sí", and "A&&B" becomes "A&B".
    const qsizetype i = caption.indexOf(QLatin1Char('&'));
    if (i >= 0)
        caption.remove(i, 1);
    return caption;
}

} // namespace

bool RadioGroupInput::handles(const QWidget *widget) const
{
    return qobject_cast<const RadioGroup *>(widget);
}

QString RadioGroupInput::kind() const
{
    return QStringLiteral("grupo de opciones");
}

InputAdapter::Entry RadioGroupInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

InputAdapter::Outcome RadioGroupInput::setText(QWidget *widget, const QString &value) const
{
    auto *group = static_cast<RadioGroup *>(widget);
    bool isNumber = false;
    // A value that parses as an integer is taken as an index, even when an item's caption is a
    // number. "2" picks the third item, not an item captioned "2".
    int index = value.trimmed().toInt(&isNumber);
    if (!isNumber)
        index = group->indexOf(value);
    // The range is checked before button(index) is called, so button() is only asked for an index
    // the group has.
    if (index < 0 || index >= group->count() || !group->button(index)->isEnabled())
        return Outcome::unfitValue(value);
    group->setItemIndex(index);
    // setItemIndex() selects the item, and the emitted clicked signal runs the handlers a real
    // click would.
    emit group->clicked(index);
    return Outcome::given();
}

void RadioGroupInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *group = static_cast<const RadioGroup *>(widget);
    QStringList items;
    for (const QString &item : group->items())
        items << withoutAmpersand(item);
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("elementos")] = QJsonArray::fromStringList(items);
    d[QStringLiteral("valor")] = withoutAmpersand(group->currentText());
    d[QStringLiteral("formato")] = QStringLiteral("índice (desde 0) o texto del elemento");
    d[QStringLiteral("rechaza")] = QStringLiteral("un índice o un texto que no esté entre los elementos");
}

QString RadioGroupInput::text(const QWidget *widget) const
{
    const int index = static_cast<const RadioGroup *>(widget)->itemIndex();
    // A negative index means nothing is chosen, which gives a null string.
    return index >= 0 ? QString::number(index) : QString();
}

QStringList RadioGroupInput::examples(const QWidget *widget) const
{
    const auto *group = static_cast<const RadioGroup *>(widget);
    QStringList values;
    for (int i = 0; i < group->count(); ++i)
        if (group->button(i)->isEnabled())
            values << QString::number(i);
    return values;
}

} // namespace rbi::ui
