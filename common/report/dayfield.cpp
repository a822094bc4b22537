/*
 * Manages one two-character day edit. check() fills a blank day with today's and validates it
 * through dayOfMonth, checkWithin() compares the parsed day with the length of a given month, and
 * spliced() gives the text that SQL receives; both of these parse the day again through
 * dayOfMonth.
 */
#include "common/report/dayfield.h"

#include "common/fechas.h"
#include "common/report/reportsql.h"
#include "data/error.h"

#include <QDate>
#include <QLineEdit>

namespace rbi::report {

DayField::DayField(QWidget *window)
    : m_edit(new QLineEdit(window))
{
    m_edit->setObjectName(QStringLiteral("editdia"));
    m_edit->setMaxLength(2);
    m_edit->setMaximumWidth(40);
    reset();
}

QList<QWidget *> DayField::widgets() const
{
    return {m_edit};
}

void DayField::reset()
{
    m_edit->setText(QDate::currentDate().toString(QStringLiteral("dd")));
}

void DayField::check() const
{
    // check() is const, yet it rewrites the edit's text, because only the pointer is const and not
    // the widget.
    if (m_edit->text().trimmed().isEmpty())
        m_edit->setText(QDate::currentDate().toString(QStringLiteral("dd")));
    try {
        dayOfMonth(m_edit->text());
    } catch (const Refusal &) {
        m_edit->setFocus();
        throw;
    }
}

void DayField::checkWithin(int year, int month) const
{
    const QDate first(year, month, 1);
    const int day = dayOfMonth(m_edit->text());
    // A year and month that make no valid date skip the check. For example, day 31 with November
    // gives first.daysInMonth() = 30, so it is refused with 30 in the message.
    if (!first.isValid() || day <= first.daysInMonth())
        return;
    m_edit->setFocus();
    throw Refusal(QStringLiteral("El día %1 no existe en %2 de %3: el mes tiene %4 días.")
                      .arg(day)
                      .arg(NombreMes(month))
                      .arg(year)
                      .arg(first.daysInMonth()));
}

QString DayField::spliced() const
{
    const int day = dayOfMonth(m_edit->text());
    const QString typed = m_edit->text().trimmed();
    // Trimmed text made only of digits is spliced as typed ("07" stays "07"); any other accepted
    // form is replaced by its plain number.
    for (const QChar c : typed)
        if (!c.isDigit())
            return QString::number(day);
    return typed;
}

QString DayField::describe(const QString &label) const
{
    return label + QStringLiteral(": ") + m_edit->text().trimmed();
}

} // namespace rbi::report
