/*
 * Adapts a CheckListBox: its value is a comma-separated list of item codes. The value is read from
 * checkedCodes and written through setCheckedCodes. setText reports the codes the list did not
 * recognise as the unfit part, and describe lists every item's code and text.
 */
#include "common/ui/inputs/checklistinput.h"

#include "common/ui/checklistbox.h"

#include <QJsonArray>
#include <QJsonObject>

namespace rbi::ui {

bool CheckListInput::handles(const QWidget *widget) const
{
    return qobject_cast<const CheckListBox *>(widget);
}

QString CheckListInput::kind() const
{
    return QStringLiteral("lista de casillas");
}

InputAdapter::Entry CheckListInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

InputAdapter::Outcome CheckListInput::setText(QWidget *widget, const QString &value) const
{
    auto *list = static_cast<CheckListBox *>(widget);
    // Empty pieces are dropped, so a doubled or trailing comma is harmless. The call returns the
    // codes the list did not recognise.
    const QStringList unknown = list->setCheckedCodes(value.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (!unknown.isEmpty())
        return Outcome::unfitValue(unknown.join(QLatin1Char(',')));
    return Outcome::given();
}

void CheckListInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *list = static_cast<const CheckListBox *>(widget);
    QJsonArray items;
    for (int i = 0; i < list->count(); ++i)
        items.append(
            QJsonObject{{QStringLiteral("codigo"), list->code(i)}, {QStringLiteral("texto"), list->item(i)->text()}});
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("elementos")] = items;
    d[QStringLiteral("valor")] = text(widget);
    d[QStringLiteral("formato")] = QStringLiteral("códigos separados por comas");
    d[QStringLiteral("rechaza")] = QStringLiteral("un código que no esté en la lista");
}

QString CheckListInput::text(const QWidget *widget) const
{
    return static_cast<const CheckListBox *>(widget)->checkedCodes().join(QLatin1Char(','));
}

// Example: the codes A, B and C give the samples A, A,B,C and an empty value; a list without codes
// gives only the empty value.
QStringList CheckListInput::examples(const QWidget *widget) const
{
    // One code, every code, none.
    const QStringList codes = static_cast<const CheckListBox *>(widget)->codes();
    QStringList values;
    if (!codes.isEmpty())
        values << codes.first() << codes.join(QLatin1Char(','));
    values << QString();
    return values;
}

} // namespace rbi::ui
