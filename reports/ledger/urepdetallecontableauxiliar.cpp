/*
 * Builds the two ledger detail windows, the plain one and the location group one, which share
 * every field, data set and output; the group window only passes true for porGrupoLocalidad, which
 * adds the group field, its exit check and its place in the layout. The constructor lays out the
 * fields, sets the keyboard order and builds both band reports, keeping the labels that show the
 * range. On "Imprimir", run() gathers the fields through parameters(), sets the range captions
 * and, by shape, opens one of three data sets on ledgerDetailLines() with the date bindings. It
 * then prints a band report, or writes a workbook taken from output 0 or 1 of the identity.
 */
#include "reports/ledger/urepdetallecontableauxiliar.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/error.h"
#include "data/messages.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"
#include "reports/ledger/ledgerdetailbands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace rbi {

// --- identity -------------------------------------------------------------------

namespace {

// Both windows write the same files: by month a workbook per grouping, else
// the band report, by account or by date.
QList<ui::WindowOutput> ledgerDetailOutputs()
{
    // Keep the order: reporteporcompania reads outputs.at(0) and reportepordivision reads
    // outputs.at(1). The strings after each entry pair it with the field values under which run()
    // produces it, e.g. cbpormes=S with rggrupo=Sucursal is the division workbook.
    return {ui::workbook(QStringLiteral("t_detallecontable_compania.xls"),
                         QStringLiteral("Detalle contable por compania.xls"),
                         {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Compañía")}),
            ui::workbook(QStringLiteral("t_detallecontable_division.xls"),
                         QStringLiteral("Detalle contable por division.xls"),
                         {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Sucursal")}),
            ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=N")}),
            ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=S")})};
}

} // namespace

ui::WindowIdentity Tfrepdetallecontableauxiliar::windowIdentity()
{
    // Item 10 under mniMayorGeneral1; the group window sits at 20 under the same parent, with the
    // same outputs.
    return ui::WindowIdentity(
               QStringLiteral("mniDetalleContableAuxiliares1"), QStringLiteral("Tfrepdetallecontableauxiliar"),
               QStringLiteral("frepdetallecontableauxiliar"), QStringLiteral("Reporte Detalle Contable Auxiliar"))
        .inMenu(QStringLiteral("mniMayorGeneral1"), 10, QStringLiteral("Detalle Contable Auxiliares"))
        .writes(ledgerDetailOutputs());
}

ui::WindowIdentity TfrepdetallecontableauxiliarGL::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("DCAuxiliarGrupoLocalidad1"),
                              QStringLiteral("TfrepdetallecontableauxiliarGL"),
                              QStringLiteral("frepdetallecontableauxiliarGL"),
                              QStringLiteral("Reporte Detalle Contable Auxiliar (GL)"))
        .inMenu(QStringLiteral("mniMayorGeneral1"), 20, QStringLiteral("DC Auxiliar (Grupo Localidad)"))
        .writes(ledgerDetailOutputs());
}

// Passes its own identity and true, so the shared constructor builds the group field and wires its
// exit handler.
TfrepdetallecontableauxiliarGL::TfrepdetallecontableauxiliarGL(QWidget *parent)
    : Tfrepdetallecontableauxiliar(windowIdentity(), true, parent)
{ }

// --- window -----------------------------------------------------------------------

Tfrepdetallecontableauxiliar::Tfrepdetallecontableauxiliar(QWidget *parent)
    : Tfrepdetallecontableauxiliar(windowIdentity(), false, parent)
{ }

// grupo is a real field only when porGrupoLocalidad is set; otherwise it is default-constructed,
// and every use below is guarded by m_porGrupo. companiaSesion is built on compania, so compania
// must stay declared before it, since members initialise in declaration order.
Tfrepdetallecontableauxiliar::Tfrepdetallecontableauxiliar(const ui::WindowIdentity &identity, bool porGrupoLocalidad,
                                                           QWidget *parent)
    : report::ReportWindow(identity, parent)
    , m_porGrupo(porGrupoLocalidad)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), {})
    , companiaSesion(compania)
    , grupo(porGrupoLocalidad ? report::CodeField(this, QStringLiteral("glo_codigo"), QStringLiteral("editgrupo"), {})
                              : report::CodeField())
    , localidades(this, report::UserLocationsList::InitialCheck::None)
    , fechasRango(this, QStringLiteral("editbat_fechad"), QStringLiteral("editbat_fechah"))
    , edidcat_codigo(new QLineEdit(this))
    , edittipo(new QLineEdit(this))
    , cbFecha(new QCheckBox(QStringLiteral("Agrupar por fecha"), this))
    , cbpormes(new QCheckBox(QStringLiteral("Por mes"), this))
    , rggrupo(new ui::RadioGroup(QStringLiteral("Agrupado Por"),
                                 {QStringLiteral("Compañía"), QStringLiteral("Sucursal")}, this))
    , rgClase(new ui::RadioGroup(QStringLiteral("Clase de cuenta"), report::ledgerClassCaptions(), this))
    , qryTransacciones(QStringLiteral("qryTransacciones"), &dm().vizEziraruvav, this)
    , qryAuxiliarFecha(QStringLiteral("qryAuxiliarFecha"), &dm().vizEziraruvav, this)
    , qryReporte(QStringLiteral("qryReporte"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryTransacciones.setUniDirectional(true);
    qryAuxiliarFecha.setUniDirectional(true);
    qryReporte.setUniDirectional(true);
    fechasRango.setEmptyMessages(QStringLiteral("Debe especificar una fecha de inicio"),
                                 QStringLiteral("Debe especificar una fecha de fin"));
    fechasRango.setDates({}, {});

    edidcat_codigo->setObjectName(QStringLiteral("edidcat_codigo"));
    edidcat_codigo->setMaximumWidth(160);
    edidcat_codigo->setToolTip(QStringLiteral("Código de cuenta; acepta comodines (%, _), p. ej. 61%"));
    ui::setSearchMarker(edidcat_codigo);
    edittipo->setObjectName(QStringLiteral("edittipo"));
    edittipo->setMaximumWidth(80);
    ui::setSearchMarker(edittipo);
    cbFecha->setObjectName(QStringLiteral("cbFecha"));
    cbpormes->setObjectName(QStringLiteral("cbpormes"));
    rggrupo->setObjectName(QStringLiteral("rggrupo"));
    rggrupo->setColumns(3);
    rggrupo->setItemIndex(1);
    // "Sucursal" is preselected but disabled, because it only applies with "Por mes";
    // cbpormesClick turns it on.
    rggrupo->setEnabled(false);
    rgClase->setObjectName(QStringLiteral("rgClase"));
    rgClase->setColumns(3);
    rgClase->setItemIndex(0);
    // toggled also fires on setChecked(), so a programmatic change of the box keeps rggrupo in
    // step.
    connect(cbpormes, &QCheckBox::toggled, this, [this] { cbpormesClick(); });

    ui::setOnExit(compania.edit(), [this] { editcia_codigoExit(); });
    if (m_porGrupo)
        ui::setOnExit(grupo.edit(), [this] { editglo_codigoExit(); });

    // FormCreate: the session's company and the user's locations in it. After
    // a change of the session's company the list shows the locations of the
    // company in the field (which follows the session unless the user typed
    // another one).
    companiaSesion.take();
    addParameter(companiaSesion);
    localidades.setCompanySource([this] { return companiaSesion.company(); });
    // aStringList is a copy of the codes; it is refreshed here, on company exit and after a
    // session change, the three points in this file where the list may change.
    aStringList = localidades.codes();
    localidades.list()->setMaximumHeight(130);

    QList<Row> rows{row(QStringLiteral("Compañía"), compania)};
    if (m_porGrupo)
        rows << row(QStringLiteral("Grupo Loc."), grupo);
    rows << row(QStringLiteral("Localidad(es)"), localidades)
         << row(QStringLiteral("Fecha Desde"), fechasRango.fromEdit())
         << row(QStringLiteral("Fecha Hasta"), fechasRango.toEdit()) << also(fechasRango)
         << row(QStringLiteral("Cuenta"), edidcat_codigo) << row(QStringLiteral("Tipo"), edittipo)
         << row(QString(), cbFecha) << row(QString(), cbpormes);
    // The two radio groups are placed apart from the labelled rows.
    layoutParameters(rows, {rggrupo, rgClase});

    // The keyboard starts at the dates and reaches the company last.
    QList<QWidget *> order{fechasRango.fromEdit(), fechasRango.toEdit(), edidcat_codigo, edittipo};
    order << localidades.list() << cbFecha << cbpormes << rggrupo << rgClase << btnImprimir << btnLimpiar
          << compania.edit();
    // The group field closes the chain, after the company.
    if (m_porGrupo)
        order << grupo.edit();
    setKeyboardOrder(order);

    // Each layout returns its report and the label for the range; run() writes the range into both
    // labels before printing, so both pointers must be kept.
    const report::LedgerDetailBand movimientos = report::layoutLedgerMovements(this, qryTransacciones);
    m_rDetalleCuenta = movimientos.report;
    lblfecha = movimientos.range;
    const report::LedgerDetailBand diario = report::layoutLedgerDailyTotals(this, qryAuxiliarFecha);
    m_repfecha = diario.report;
    lbrangofecha = diario.range;
}

Tfrepdetallecontableauxiliar::~Tfrepdetallecontableauxiliar() = default;

// The description is cleared first, so a blank company leaves no stale name. A blank field also
// leaves the location list and aStringList as they were for the last company entered.
void Tfrepdetallecontableauxiliar::editcia_codigoExit()
{
    compania.description()->clear();
    if (compania.text().trimmed().isEmpty())
        return;
    // An unknown company gives an empty description and an empty list.
    compania.description()->setText(DescripcionCompania(compania.text()));
    localidades.reload(compania.text());
    aStringList = localidades.codes();
}

// aStringList is copied after the base handler, so it matches the list that handler leaves.
void Tfrepdetallecontableauxiliar::onSessionChanged()
{
    report::ReportWindow::onSessionChanged();
    aStringList = localidades.codes();
}

// The group is looked up in the session's current company, not in the company typed in the field.
// A blank field passes with no description.
void Tfrepdetallecontableauxiliar::editglo_codigoExit()
{
    grupo.description()->clear();
    if (!grupo.isFilled())
        return;
    const QString descripcion = DescripcionGrupoLocalidad(session().CompaniaActual, grupo.text());
    if (descripcion.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Grupo de localidad no encontrado."));
        // The field is emptied before the Abort, so a second exit finds it blank and lets the
        // focus go.
        grupo.edit()->clear();
        throw Abort(); // the field keeps the focus
    }
    grupo.description()->setText(descripcion);
}

void Tfrepdetallecontableauxiliar::cbpormesClick()
{
    // Unchecking "Por mes" disables the group choice but keeps its item for the next time.
    rggrupo->setEnabled(cbpormes->isChecked());
}

void Tfrepdetallecontableauxiliar::limpiar()
{
    // The text fields only: check boxes, radio groups and locations keep their state.
    compania.clear();
    if (m_porGrupo)
        grupo.clear();
    // Both dates become empty again, so "Imprimir" asks for them anew.
    fechasRango.setDates({}, {});
    edidcat_codigo->clear();
    edittipo->clear();
}

report::LedgerDetailParameters Tfrepdetallecontableauxiliar::parameters() const
{
    report::LedgerDetailParameters p;
    // "Por mes" wins over "Agrupar por fecha": with both boxes checked the shape is monthly.
    // rggrupo item 0 is "Compañía", 1 "Sucursal", so "Por mes" with item 1 gives
    // MonthlyByDivision. With neither box checked, the default Movements stays.
    if (cbpormes->isChecked())
        p.shape = rggrupo->itemIndex() == 0 ? report::LedgerDetailShape::MonthlyByCompany
                                            : report::LedgerDetailShape::MonthlyByDivision;
    else if (cbFecha->isChecked())
        p.shape = report::LedgerDetailShape::ByDate;
    p.locationGroupWindow = m_porGrupo;
    p.company = compania.text();
    if (m_porGrupo)
        p.locationGroup = grupo.text();
    // An empty list means no location filter, not no rows.
    p.locations = localidades.checkedCodes();
    // Copied as typed; no wildcard is added, so "61" matches only the account 61 itself.
    p.accountPattern = edidcat_codigo->text();
    p.documentType = edittipo->text();
    p.accountClass = rgClase->itemIndex();
    return p;
}

// Both labels get the plain range first. ReporteDetallado then overwrites lblfecha with the
// labelled wording, while the workbooks write lblfecha's caption, which is still the plain range
// when they run.
void Tfrepdetallecontableauxiliar::run()
{
    // The dates were checked and parsed before run().
    const report::LedgerDetailParameters p = parameters();
    const QString rango = fechasRango.rangeText();
    lblfecha->setCaption(rango);
    lbrangofecha->setCaption(rango);

    // One case per value of LedgerDetailShape, so each run produces exactly one output.
    switch (p.shape) {
    case report::LedgerDetailShape::MonthlyByCompany:
        reporteporcompania(p);
        break;
    case report::LedgerDetailShape::MonthlyByDivision:
        reportepordivision(p);
        break;
    case report::LedgerDetailShape::ByDate:
        ReporteporFecha(p);
        break;
    case report::LedgerDetailShape::Movements:
        ReporteDetallado(p);
        break;
    }
}

void Tfrepdetallecontableauxiliar::ReporteDetallado(const report::LedgerDetailParameters &p)
{
    lblfecha->setCaption(fechasRango.rangeText(report::DateRangeField::RangeWording::Labelled));
    // If the query does not open, the run ends with nothing printed and the group header is left
    // as it was.
    if (!openQuery(qryTransacciones, report::ledgerDetailLines(p),
                   report::ledgerDetailBindings(fechasRango.from(), fechasRango.to())))
        return;
    // Over every company, each company's block is headed by its code.
    m_rDetalleCuenta->group(QStringLiteral("grpCompania"))->header().setVisible(!compania.isFilled());
    printBand(*m_rDetalleCuenta);
}

void Tfrepdetallecontableauxiliar::ReporteporFecha(const report::LedgerDetailParameters &p)
{
    // lbrangofecha already holds the plain range set in run().
    if (!openQuery(qryAuxiliarFecha, report::ledgerDetailLines(p),
                   report::ledgerDetailBindings(fechasRango.from(), fechasRango.to())))
        return;
    printBand(*m_repfecha);
}

void Tfrepdetallecontableauxiliar::reporteporcompania(const report::LedgerDetailParameters &p)
{
    if (!openQuery(qryReporte, report::ledgerDetailLines(p),
                   report::ledgerDetailBindings(fechasRango.from(), fechasRango.to())))
        return;
    // The template and file name of output 0 (the company workbook), filled from qryReporte, with
    // the range as "fecha".
    writeSpreadsheet({identity().outputs.at(0).templateName,
                      identity().outputs.at(0).fileName,
                      {{QStringLiteral("qryReporte"), &qryReporte}},
                      {{QStringLiteral("fecha"), lblfecha->caption()}}});
}

void Tfrepdetallecontableauxiliar::reportepordivision(const report::LedgerDetailParameters &p)
{
    if (!openQuery(qryReporte, report::ledgerDetailLines(p),
                   report::ledgerDetailBindings(fechasRango.from(), fechasRango.to())))
        return;
    // The same as the company workbook, but with output 1 (the division template and file).
    writeSpreadsheet({identity().outputs.at(1).templateName,
                      identity().outputs.at(1).fileName,
                      {{QStringLiteral("qryReporte"), &qryReporte}},
                      {{QStringLiteral("fecha"), lblfecha->caption()}}});
}

} // namespace rbi
