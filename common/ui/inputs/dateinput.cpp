/*
 * Adapts a QDateEdit. setText parses a single day/month/year pattern and accepts a date only
 * within the edit's minimum and maximum dates. text writes the date back with the same pattern, so
 * a value that was read can be set again.
 */
#include "common/ui/inputs/dateinput.h"

#include <QDateEdit>
#include <QJsonObject>

namespace rbi::ui {

namespace {

// The pattern is built once and shared by reading and writing, so the two cannot disagree.
const QString &dateFormat()
{
    static const QString format = QStringLiteral("dd/MM/yyyy");
    return format;
}

} // namespace

bool DateInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QDateEdit *>(widget);
}

QString DateInput::kind() const
{
    return QStringLiteral("fecha");
}

InputAdapter::Entry DateInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

InputAdapter::Outcome DateInput::setText(QWidget *widget, const QString &value) const
{
    auto *edit = static_cast<QDateEdit *>(widget);
    const QDate date = QDate::fromString(value.trimmed(), dateFormat());
    // Example: 31/02/2024 is refused as invalid; a valid date outside the edit's range is refused
    // as well, and the edit keeps its date.
    if (!date.isValid() || date < edit->minimumDate() || date > edit->maximumDate())
        return Outcome::unfitValue(value);
    edit->setDate(date);
    return Outcome::given();
}

void DateInput::describe(const QWidget *widget, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("valor")] = text(widget);
    d[QStringLiteral("formato")] = QStringLiteral("dd/mm/aaaa");
    d[QStringLiteral("rechaza")] = QStringLiteral("una fecha inválida o fuera de rango");
}

QString DateInput::text(const QWidget *widget) const
{
    return static_cast<const QDateEdit *>(widget)->date().toString(dateFormat());
}

} // namespace rbi::ui
