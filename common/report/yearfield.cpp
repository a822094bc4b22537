/*
 * A four-character year edit that defaults to the current year. check() refuses an empty or
 * invalid year with the focus back on the edit, and spliced() and value() parse again through
 * sql::year on every call.
 */
#include "common/report/yearfield.h"

#include "data/error.h"
#include "data/sqlsplice.h"

#include <QDate>
#include <QJsonObject>
#include <QLineEdit>

namespace rbi::report {

YearField::YearField(QWidget *window, const QString &objectName)
    : m_edit(new QLineEdit(window))
{
    m_edit->setObjectName(objectName);
    m_edit->setMaxLength(4);
    m_edit->setMaximumWidth(70);
    reset();
}

QList<QWidget *> YearField::widgets() const
{
    return {m_edit};
}

void YearField::reset()
{
    // Uses the workstation's clock, so the default follows the date when the window is built or
    // cleared.
    m_edit->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
}

void YearField::check() const
{
    if (m_edit->text().trimmed().isEmpty()) {
        m_edit->setFocus();
        throw Refusal(QStringLiteral("STOP!!! Debe digiar un año."));
    }
    try {
        sql::year(m_edit->text());
    } catch (const Refusal &) {
        m_edit->setFocus();
        // Raises sql::year's own refusal again, unchanged, after moving the focus.
        throw;
    }
}

QString YearField::spliced() const
{
    return sql::year(m_edit->text());
}

int YearField::value() const
{
    return spliced().toInt();
}

QString YearField::text() const
{
    return m_edit->text();
}

void YearField::describeInput(int, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = QStringLiteral("año");
    d[QStringLiteral("formato")] = QStringLiteral("aaaa");
    d[QStringLiteral("requerido")] = true;
    d[QStringLiteral("rechaza")] = QStringLiteral("vacío, o que no sea un número de cuatro dígitos");
}

} // namespace rbi::report
