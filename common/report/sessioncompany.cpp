/*
 * Ties a company code field to the session's company: take() fills it and records the trimmed code
 * that sessionChanged() later compares against.
 */
#include "common/report/sessioncompany.h"

#include "common/report/codefield.h"
#include "common/session.h"

#include <QLineEdit>

namespace rbi::report {

SessionCompany::SessionCompany(CodeField &field)
    : m_field(field)
{ }

void SessionCompany::take()
{
    m_field.edit()->setText(session().CompaniaActual);
    m_field.description()->setText(session().DescripcionCompaniaActual);
    m_taken = session().CompaniaActual.trimmed();
}

QString SessionCompany::company() const
{
    return m_field.isFilled() ? m_field.text().trimmed() : session().CompaniaActual;
}

void SessionCompany::sessionChanged()
{
    // An empty m_taken means take() never ran or took an empty company, so the field is then left
    // alone.
    if (!m_taken.isEmpty() && m_field.text().trimmed() == m_taken)
        take();
}

} // namespace rbi::report
