/*
 * Holds four code fields for company, division, location group and location, each checked by its
 * own lookup function. On activation, an empty company is filled from the session's company and an
 * empty division from the division of the session's location. The codes filled in this way are
 * remembered, so that after a session change only the values still equal to them are replaced.
 * filterLines() turns the four fields into equality conditions through Where.
 */
#include "common/report/organisationfields.h"

#include "common/datamodulo.h"
#include "common/report/where.h"
#include "common/session.h"
#include "common/validadores.h"

#include <QLineEdit>

namespace rbi::report {

OrganisationFields::OrganisationFields(QWidget *window)
    : compania(window, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"),
               [](const QString &code) { return DescripcionCompania(code); })
    , division(window, QStringLiteral("div_codigo"), QStringLiteral("editdivision"),
               [](const QString &code) { return ValidarDivision(code); })
    , grupo(window, QStringLiteral("glo_codigo"), QStringLiteral("editgrupolocalidad"),
            [](const QString &code) { return ValidarGrupoLocalidad(code); })
    , localidad(window, QStringLiteral("loc_codigo"), QStringLiteral("editlocalidad"),
                [](const QString &code) { return ValidarLocalidad(code); })
{ }

void OrganisationFields::activate()
{
    applySessionDefaults();
}

void OrganisationFields::applySessionDefaults()
{
    // Only an empty company is filled. The description is set only when the session value actually
    // filled it, and m_takenCompany records the trimmed code that was put there.
    if (!compania.isFilled()) {
        compania.edit()->setText(session().CompaniaActual);
        compania.description()->setText(compania.isFilled() ? DescripcionCompania(compania.text()) : QString());
        m_takenCompany = compania.text().trimmed();
    }
    // After ValidarLocalidad runs on the session's location, the division comes from the
    // div_codigo of dm().qryLocalidad, read only when that data set is open and has rows.
    if (!division.isFilled() && !session().LocalidadActual.trimmed().isEmpty()) {
        ValidarLocalidad(session().LocalidadActual);
        data::DataSet &q = dm().qryLocalidad;
        if (q.isActive() && !q.isEmpty()) {
            division.edit()->setText(q.value(QStringLiteral("div_codigo")).toString());
            division.description()->setText(division.isFilled() ? ValidarDivision(division.text()) : QString());
            m_takenDivision = division.text().trimmed();
        }
    }
}

void OrganisationFields::sessionChanged()
{
    // A field is cleared only when it still holds exactly the code taken from the session. For
    // example, a prefilled "01" is replaced by "02" when the session changes, while a company the
    // user typed, "05", is kept.
    if (!m_takenCompany.isEmpty() && compania.text().trimmed() == m_takenCompany)
        compania.clear();
    if (!m_takenDivision.isEmpty() && division.text().trimmed() == m_takenDivision)
        division.clear();
    applySessionDefaults();
}

QStringList OrganisationFields::filterLines(const QString &prefix) const
{
    Where where(prefix);
    // Each field passes its own column, always in the order company, division, group, location.
    for (const CodeField *field : {&compania, &division, &grupo, &localidad})
        where.equals(field->column(), *field);
    return where.lines();
}

} // namespace rbi::report
