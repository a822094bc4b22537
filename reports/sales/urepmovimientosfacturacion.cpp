/*
 * A report window for billing movements, in a plain variant and a location-group (GL) variant that
 * share BillingMovementsWindow. The constructor lays out the company, locations, optional group,
 * document type and date fields. run opens qryReporte with the lines and bindings built from
 * parameters() and the dates, then writes the spreadsheet of the identity's first output, with the
 * filters as named values for its heading. The group flag given at construction decides whether
 * grupo is set up, read and shown.
 */
#include "reports/sales/urepmovimientosfacturacion.h"

#include "common/datamodulo.h"
#include "common/report/datetext.h"
#include "common/report/locationmemo.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/error.h"
#include "output/outputservices.h"

#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>

namespace rbi {

// The document validator captures this and reads documento.edit() only when it runs, after
// construction has finished.
BillingMovementsWindow::BillingMovementsWindow(const ui::WindowIdentity &identity, bool withLocationGroup,
                                               QWidget *parent)
    : report::ReportWindow(identity, parent)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), report::companyCheck())
    , mmoLocalidad(new report::LocationMemo(this))
    , documento(this, QStringLiteral("tdo_codigo"), QStringLiteral("editdocumento"),
                [this](const QString &) { return ValidarTipoDocumento(documento.edit()); })
    , fechas(this, QStringLiteral("editfac_fechad"), QStringLiteral("editfac_fechah"),
             report::DateRangeField::EmptyRule::Allowed)
    , rgOrden(new ui::RadioGroup(QStringLiteral("Ordenado por"), {QStringLiteral("Localidad"), QStringLiteral("Fecha")},
                                 this))
    , qryReporte(QStringLiteral("qryReporte"), &dm().puntoventa, this)
    , m_withGroup(withLocationGroup)
{
    // The result only streams into the spreadsheet: keep one row in memory.
    qryReporte.setUniDirectional(true);
    // Four text lines tall plus 12 pixels.
    mmoLocalidad->setFixedHeight(QFontMetrics(mmoLocalidad->font()).lineSpacing() * 4 + 12);
    mmoLocalidad->setMaximumWidth(120);
    rgOrden->setObjectName(QStringLiteral("rgOrden"));
    // Index 0 is Localidad, which parameters() maps to orderByDate false.
    rgOrden->setItemIndex(0);
    rgOrden->setColumns(2);
    // The order is always by location.
    rgOrden->setEnabled(false);

    QList<Row> rows{row(QStringLiteral("Compañía"), compania), row(QStringLiteral("Localidad"), mmoLocalidad)};
    if (m_withGroup) {
        // The group is checked in the session's company (not the typed one);
        // a group that is not found is removed, so it restricts nothing.
        grupo = report::CodeField(
            this, QStringLiteral("glo_codigo"), QStringLiteral("editgrupo"),
            [](const QString &code) {
                // The lookup uses the session's company; a blank or whitespace-only description
                // throws Refusal.
                const QString description = DescripcionGrupoLocalidad(session().CompaniaActual, code);
                if (description.trimmed().isEmpty())
                    throw Refusal(QStringLiteral("Grupo de localidad no encontrado."));
                return description;
            },
            report::CodeField::Miss::ClearCode);
        rows << row(QStringLiteral("Grupo Loc."), grupo);
    }
    // Only the first of the two date rows carries the range field.
    rows << row(QStringLiteral("Tipo Documento"), documento)
         << Row{QStringLiteral("Desde Fecha"), {fechas.fromEdit()}, &fechas}
         << Row{QStringLiteral("Hasta Fecha"), {fechas.toEdit()}, nullptr};
    layoutParameters(rows, {rgOrden});
}

BillingMovementsWindow::~BillingMovementsWindow() = default;

void BillingMovementsWindow::onActivate()
{
    // The base activation runs first, then the empty dates are refilled.
    report::ReportWindow::onActivate();
    // An empty date is refilled with today each time the window becomes active.
    for (QLineEdit *edit : {fechas.fromEdit(), fechas.toEdit()})
        if (edit->text().trimmed().isEmpty())
            edit->setText(report::dateText(QDate::currentDate()));
}

void BillingMovementsWindow::limpiar()
{
    // Every text and memo field becomes empty, the dates included.
    LimpiarCampos(this);
}

report::BillingMovementsParameters BillingMovementsWindow::parameters() const
{
    report::BillingMovementsParameters p;
    p.company = compania.text();
    p.locationGroupWindow = m_withGroup;
    if (m_withGroup)
        p.locationGroup = grupo.text();
    p.locations = mmoLocalidad->codes();
    p.documentType = documento.text();
    // Empty dates are allowed (EmptyRule::Allowed), so these flags tell the statement builder
    // which bounds were given.
    p.fromGiven = !fechas.fromIsEmpty();
    p.toGiven = !fechas.toIsEmpty();
    p.orderByDate = rgOrden->itemIndex() == 1;
    return p;
}

void BillingMovementsWindow::run()
{
    ReporteDetallado();
}

void BillingMovementsWindow::ReporteDetallado()
{
    // If the query does not open, nothing is written.
    if (!openQuery(qryReporte, report::billingMovementsLines(parameters()),
                   report::billingMovementsBindings(fechas.from(), fechas.to())))
        return;

    const QString todas = QStringLiteral("TODAS");
    const QStringList codes = mmoLocalidad->codes();
    output::SpreadsheetOutput hoja;
    // Both variants' identities register exactly one workbook, so index 0 exists.
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryReporte"), &qryReporte}};
    // Each filled field shows as its trimmed code, " - " and the text of its description label.
    hoja.namedValues = {
        {QStringLiteral("fecha"), fechas.rangeText()},
        // The other filters, for the report's heading.
        {QStringLiteral("compania"),
         compania.isFilled() ? compania.text().trimmed() + QStringLiteral(" - ") + compania.description()->text()
                             : todas},
        {QStringLiteral("localidades"), codes.isEmpty() ? todas : codes.join(QStringLiteral(", "))},
        {QStringLiteral("documento"),
         documento.isFilled() ? documento.text().trimmed() + QStringLiteral(" - ") + documento.description()->text()
                              : QStringLiteral("TODOS")},
        {QStringLiteral("grupo"),
         m_withGroup && grupo.isFilled() ? grupo.text().trimmed() + QStringLiteral(" - ") + grupo.description()->text()
                                         : todas},
    };
    writeSpreadsheet(hoja);
}

Tfrepmovimientosfacturacion::Tfrepmovimientosfacturacion(QWidget *parent)
    : BillingMovementsWindow(windowIdentity(), false, parent)
{ }

// This identity sits at position 10 under mniFacturacin1; the GL variant uses position 20 with the
// same template and file name.
ui::WindowIdentity Tfrepmovimientosfacturacion::windowIdentity()
{
    return ui::WindowIdentity(
               QStringLiteral("mniMovimientosdeFacturacin1"), QStringLiteral("Tfrepmovimientosfacturacion"),
               QStringLiteral("frepmovimientosfacturacion"), QStringLiteral("Reporte de Movimientos de Facturación"))
        .inMenu(QStringLiteral("mniFacturacin1"), 10, QStringLiteral("Movimientos de Facturación"))
        .writes({ui::workbook(QStringLiteral("t_movimientosfacturacion.xls"),
                              QStringLiteral("Reporte de Movimientos de Facturación.xls"))});
}

TfrepmovimientosfacturacionGL::TfrepmovimientosfacturacionGL(QWidget *parent)
    : BillingMovementsWindow(windowIdentity(), true, parent)
{ }

ui::WindowIdentity TfrepmovimientosfacturacionGL::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("MovimientosFacturacinGL1"),
                              QStringLiteral("TfrepmovimientosfacturacionGL"),
                              QStringLiteral("frepmovimientosfacturacionGL"),
                              QStringLiteral("Reporte de Movimientos de Facturación (GL)"))
        .inMenu(QStringLiteral("mniFacturacin1"), 20, QStringLiteral("Mov. Fact. (Grupo Localidad)"))
        .writes({ui::workbook(QStringLiteral("t_movimientosfacturacion.xls"),
                              QStringLiteral("Reporte de Movimientos de Facturación.xls"))});
}

} // namespace rbi
