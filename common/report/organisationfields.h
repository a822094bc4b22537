#pragma once
// OrganisationFields: the four typed organisation codes of the windows that
// list documents of a company's locations (purchase orders, telemarketing):
//
//   "Compañía"        `editcia_codigo` (`editcompania`)        DescripcionCompania
//   "División"        `editdiv_codigo` (`editdivision`)        ValidarDivision
//   "Grupo Localidad" `editglo_codigo` (`editgrupolocalidad`)  ValidarGrupoLocalidad
//   "Localidad"       `editloc_codigo` (`editlocalidad`)       ValidarLocalidad
//
// Each is a CodeField (search marker, read-only description box cleared on
// leaving, lookup when the trimmed code is not empty).
//
// Session defaults (activate(), each time the window becomes active):
//  - an empty company field gets the session's company (CompaniaActual) and
//    its description;
//  - an empty division field gets the division of the session's location
//    (LocalidadActual looked up with ValidarLocalidad, whose row stays in
//    dm().qryLocalidad) and its description.
// Group and location start empty. A field the user cleared is filled again at
// the next activation, so that the window always starts from the session.
// After a change of the session's company or location, a company or division
// that still shows what it took from the session takes the new one.
//
// Use in a ReportWindow:
//   OrganisationFields org{this};
//   layoutParameters({row("Compañía", org.compania), row("División", org.division),
//                     row("Grupo Localidad", org.grupo), row("Localidad", org.localidad),
//                     also(org), ...});
//   lines << org.filterLines();   // "and cia_codigo = '01'" ... for the filled ones
//
// reset() does nothing: in these windows "Limpiar" leaves the codes alone
// (the code fields themselves clear when listed with row(); a window that
// must keep them overrides limpiar()).

#include "common/report/codefield.h"
#include "common/report/reportparameter.h"

#include <QStringList>

namespace rbi::report {

class OrganisationFields : public ReportParameter {
public:
    explicit OrganisationFields(QWidget *window);

    CodeField compania;
    CodeField division;
    CodeField grupo;
    CodeField localidad;

    // The code fields are laid out one row each by the window.
    QList<QWidget *> widgets() const override { return {}; }
    void activate() override;

    // Applies the session defaults to the empty company and division fields.
    void applySessionDefaults();
    // A company or division that still shows what it took from the session
    // follows the new session; codes the user typed stay.
    void sessionChanged() override;

    // One line per filled field, in the order company, division, group,
    // location: "and " + prefix + column + " = " + the code quoted as SQL
    // text (embedded quotes doubled), the code as typed.
    QStringList filterLines(const QString &prefix = {}) const;

private:
    QString m_takenCompany;
    QString m_takenDivision;
};

} // namespace rbi::report
