#include "reports/ledger/urepdetallecontableauxiliar.h"

#include "common/datamodulo.h"
#include "common/report/reportsql.h"
#include "common/report/where.h"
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

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi {

namespace {

const QString kMonto = QStringLiteral("#,0.00");
const QString kFecha = QStringLiteral("dd/mm/yyyy");

// The twelve month columns of the monthly statements: the net of debits less
// credits times the account's factor, one column per month number.
QStringList lineasMeses()
{
    QStringList lines = report::monthColumnLines(
        QStringLiteral("sum(case when mes = %2 then (debito-credito)*factor else 0 end) %1,"));
    for (QString &line : lines)
        line = line.toLower();
    lines.last().chop(1);
    return lines;
}

} // namespace

// --- identity -------------------------------------------------------------------

ui::WindowIdentity Tfrepdetallecontableauxiliar::windowIdentity()
{
    return ui::WindowIdentity(
               QStringLiteral("mniDetalleContableAuxiliares1"), QStringLiteral("Tfrepdetallecontableauxiliar"),
               QStringLiteral("frepdetallecontableauxiliar"), QStringLiteral("Reporte Detalle Contable Auxiliar"))
        .inMenu(QStringLiteral("mniMayorGeneral1"), 10, QStringLiteral("Detalle Contable Auxiliares"))
        .writes({ui::workbook(QStringLiteral("t_detallecontable_compania.xls"),
                              QStringLiteral("Detalle contable por compania.xls"),
                              {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Compañía")}),
                 ui::workbook(QStringLiteral("t_detallecontable_division.xls"),
                              QStringLiteral("Detalle contable por division.xls"),
                              {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Sucursal")}),
                 ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=N")}),
                 ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=S")})});
}

ui::WindowIdentity TfrepdetallecontableauxiliarGL::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("DCAuxiliarGrupoLocalidad1"),
                              QStringLiteral("TfrepdetallecontableauxiliarGL"),
                              QStringLiteral("frepdetallecontableauxiliarGL"),
                              QStringLiteral("Reporte Detalle Contable Auxiliar (GL)"))
        .inMenu(QStringLiteral("mniMayorGeneral1"), 20, QStringLiteral("DC Auxiliar (Grupo Localidad)"))
        .writes({ui::workbook(QStringLiteral("t_detallecontable_compania.xls"),
                              QStringLiteral("Detalle contable por compania.xls"),
                              {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Compañía")}),
                 ui::workbook(QStringLiteral("t_detallecontable_division.xls"),
                              QStringLiteral("Detalle contable por division.xls"),
                              {QStringLiteral("cbpormes=S"), QStringLiteral("rggrupo=Sucursal")}),
                 ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=N")}),
                 ui::bandReport({QStringLiteral("cbpormes=N"), QStringLiteral("cbFecha=S")})});
}

TfrepdetallecontableauxiliarGL::TfrepdetallecontableauxiliarGL(QWidget *parent)
    : Tfrepdetallecontableauxiliar(windowIdentity(), true, parent)
{ }

// --- window -----------------------------------------------------------------------

Tfrepdetallecontableauxiliar::Tfrepdetallecontableauxiliar(QWidget *parent)
    : Tfrepdetallecontableauxiliar(windowIdentity(), false, parent)
{ }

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
    , rgClase(new ui::RadioGroup(QStringLiteral("Clase de cuenta"),
                                 {QStringLiteral("Todas"), QStringLiteral("Activos"), QStringLiteral("Pasivos"),
                                  QStringLiteral("Capital"), QStringLiteral("Ingresos"), QStringLiteral("Costos"),
                                  QStringLiteral("Gastos"), QStringLiteral("Reales"), QStringLiteral("Nominales")},
                                 this))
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
    rggrupo->setEnabled(false);
    rgClase->setObjectName(QStringLiteral("rgClase"));
    rgClase->setColumns(3);
    rgClase->setItemIndex(0);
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
    layoutParameters(rows, {rggrupo, rgClase});

    // The keyboard starts at the dates and reaches the company last.
    QList<QWidget *> order{fechasRango.fromEdit(),
                           fechasRango.toEdit(),
                           edidcat_codigo,
                           edittipo,
                           localidades.list(),
                           cbFecha,
                           cbpormes,
                           rggrupo,
                           rgClase,
                           btnImprimir,
                           btnLimpiar,
                           compania.edit()};
    if (m_porGrupo)
        order << grupo.edit();
    setKeyboardOrder(order);

    crearDetalleCuenta();
    crearRepFecha();
}

Tfrepdetallecontableauxiliar::~Tfrepdetallecontableauxiliar() = default;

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

void Tfrepdetallecontableauxiliar::onSessionChanged()
{
    report::ReportWindow::onSessionChanged();
    aStringList = localidades.codes();
}

void Tfrepdetallecontableauxiliar::editglo_codigoExit()
{
    grupo.description()->clear();
    if (!grupo.isFilled())
        return;
    const QString descripcion = DescripcionGrupoLocalidad(session().CompaniaActual, grupo.text());
    if (descripcion.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Grupo de localidad no encontrado."));
        grupo.edit()->clear();
        throw Abort(); // the field keeps the focus
    }
    grupo.description()->setText(descripcion);
}

void Tfrepdetallecontableauxiliar::cbpormesClick()
{
    rggrupo->setEnabled(cbpormes->isChecked());
}

void Tfrepdetallecontableauxiliar::limpiar()
{
    // The text fields only: check boxes, radio groups and locations keep their state.
    compania.clear();
    if (m_porGrupo)
        grupo.clear();
    fechasRango.setDates({}, {});
    edidcat_codigo->clear();
    edittipo->clear();
}

QString Tfrepdetallecontableauxiliar::condicionClase(int item, bool qualified)
{
    QString condition;
    if (item >= 1 && item <= 6)
        condition = QStringLiteral("and cat_clase = ") + QString::number(item);
    else if (item == 7)
        condition = QStringLiteral("and cat_clase in (1,2,3)");
    else if (item == 8)
        condition = QStringLiteral("and cat_clase in (4,5,6)");
    if (qualified)
        condition.replace(QStringLiteral("cat_clase"), QStringLiteral("dco.cat_clase"));
    return condition;
}

report::Where Tfrepdetallecontableauxiliar::filtrosOrganizacion() const
{
    report::Where where;
    where.equals(QStringLiteral("cia_codigo"), compania);
    if (m_porGrupo)
        where.equals(QStringLiteral("glo_codigo"), grupo);
    where.orList(QStringLiteral("loc_codigo"), localidades.checkedCodes());
    return where;
}

report::Where Tfrepdetallecontableauxiliar::filtrosCuenta() const
{
    // An account pattern keeps its wildcards.
    report::Where where;
    where.like(QStringLiteral("cat_codigo"), edidcat_codigo->text())
        .equals(QStringLiteral("tdo_codigo"), edittipo->text());
    return where;
}

QList<QPair<QString, QVariant>> Tfrepdetallecontableauxiliar::fechas() const
{
    return {{QStringLiteral("bat_fechad"), fechasRango.from()}, {QStringLiteral("bat_fechah"), fechasRango.to()}};
}

void Tfrepdetallecontableauxiliar::run()
{
    lblfecha->setCaption(QString());
    lbrangofecha->setCaption(QString());
    const bool mensual = cbpormes->isChecked();
    aClaseCuenta = condicionClase(rgClase->itemIndex(), !mensual);

    // Common preparation (the dates were checked and parsed before run()).
    const QString rango = fechasRango.rangeText();
    lblfecha->setCaption(rango);
    lbrangofecha->setCaption(rango);

    if (mensual) {
        if (rggrupo->itemIndex() == 0)
            reporteporcompania();
        else
            reportepordivision();
    } else if (cbFecha->isChecked()) {
        ReporteporFecha();
    } else {
        ReporteDetallado();
    }
}

QStringList Tfrepdetallecontableauxiliar::seleccionMovimientos() const
{
    const QString alias = QStringLiteral("dco.");
    QStringList lines{QStringLiteral("where 1=1")};
    lines << filtrosOrganizacion().lines(alias);
    lines << QStringLiteral("and dco.fecha >= :bat_fechad") << QStringLiteral("and dco.fecha <= :bat_fechah");
    lines << filtrosCuenta().lines(alias);
    lines << aClaseCuenta;
    return lines;
}

void Tfrepdetallecontableauxiliar::ReporteDetallado()
{
    QStringList lines{
        QStringLiteral(
            "select case loc.loc_ind_ncf when 'S' then loc.loc_descripcion else cia.cia_descripcion end cia_descripcion,"),
        QStringLiteral("       loc.loc_descripcion,"),
        QStringLiteral("       dco.*"),
        QStringLiteral("  from companias cia"),
        QStringLiteral("inner join localidades loc on cia.cia_codigo = loc.cia_codigo "),
        QStringLiteral("inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and "),
        QStringLiteral("loc.loc_codigo = dco.loc_codigo "),
    };
    lines << seleccionMovimientos();
    // The company first: an account's movements of two companies (two sets
    // of books, perhaps two currencies) are never summed into one total.
    lines << QStringLiteral(" order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero");

    lblfecha->setCaption(QStringLiteral("Desde Fecha : ") + fechasRango.fromEdit()->text().trimmed()
                         + QStringLiteral(" Hasta Fecha : ") + fechasRango.toEdit()->text().trimmed());
    if (!openQuery(qryTransacciones, lines, fechas()))
        return;
    // Over every company, each company's block is headed by its code.
    m_rDetalleCuenta->group(QStringLiteral("grpCompania"))->header().setVisible(!compania.isFilled());
    printBand(*m_rDetalleCuenta);
}

void Tfrepdetallecontableauxiliar::ReporteporFecha()
{
    QStringList lines{
        QStringLiteral("select max(cia.cia_descripcion) cia_descripcion,"),
        QStringLiteral("max(loc.loc_descripcion) loc_descripcion,"),
        QStringLiteral("dco.cia_codigo,dco.fecha,dco.loc_codigo,sum(dco.debito) debito,"),
        QStringLiteral("sum(dco.credito) credito,sum(dco.debito)-sum(dco.credito) diferencia,"),
        QStringLiteral("dco.cat_codigo,max(dco.cat_descripcion) cat_descripcion"),
        QStringLiteral("from companias cia"),
        QStringLiteral("inner join localidades loc on cia.cia_codigo = loc.cia_codigo"),
        QStringLiteral("inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and"),
        QStringLiteral("loc.loc_codigo = dco.loc_codigo"),
    };
    lines << seleccionMovimientos();
    lines << QStringLiteral("group by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo")
          << QStringLiteral("order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo");
    if (!openQuery(qryAuxiliarFecha, lines, fechas()))
        return;
    printBand(*m_repfecha);
}

QStringList Tfrepdetallecontableauxiliar::lineasMensuales(bool porDivision) const
{
    QStringList lines;
    if (porDivision)
        lines << QStringLiteral("select cia_codigo,div_codigo,max(div_descripcion) div_descripcion,")
              << QStringLiteral(
                     "cat_codigo,max(cat_descripcion) cat_descripcion,max(cia_descripcion) cia_descripcion,");
    else
        lines << QStringLiteral("select cia_codigo,max(cia_descripcion) cia_descripcion,")
              << QStringLiteral("cat_codigo,max(cat_descripcion) cat_descripcion,");
    lines << QStringLiteral("sum((debito-credito)*factor) total,");
    lines << lineasMeses();
    lines << QStringLiteral("from viewdetalle_contable_auxiliar");
    // The location group window counts every location; this one only those
    // marked for statistics.
    lines << (m_porGrupo ? QStringLiteral("where 1=1") : QStringLiteral("where loc_indicador_estadisticas = 'S'"));
    lines << filtrosOrganizacion().lines();
    lines << QStringLiteral("and fecha between :bat_fechad and :bat_fechah");
    lines << filtrosCuenta().lines();
    // The location group window sums only posted movements by division.
    if (m_porGrupo && porDivision)
        lines << QStringLiteral("and trs_estado = 'A'");
    lines << aClaseCuenta;
    if (porDivision)
        lines << QStringLiteral("group by cat_codigo,cia_codigo,div_codigo")
              << QStringLiteral("order by cat_codigo,cia_codigo,div_codigo");
    else
        lines << QStringLiteral("group by cat_codigo,cia_codigo") << QStringLiteral("order by cat_codigo,cia_codigo");
    return lines;
}

void Tfrepdetallecontableauxiliar::reporteporcompania()
{
    if (!openQuery(qryReporte, lineasMensuales(false), fechas()))
        return;
    writeSpreadsheet({identity().outputs.at(0).templateName,
                      identity().outputs.at(0).fileName,
                      {{QStringLiteral("qryReporte"), &qryReporte}},
                      {{QStringLiteral("fecha"), lblfecha->caption()}}});
}

void Tfrepdetallecontableauxiliar::reportepordivision()
{
    if (!openQuery(qryReporte, lineasMensuales(true), fechas()))
        return;
    writeSpreadsheet({identity().outputs.at(1).templateName,
                      identity().outputs.at(1).fileName,
                      {{QStringLiteral("qryReporte"), &qryReporte}},
                      {{QStringLiteral("fecha"), lblfecha->caption()}}});
}

// --- band reports -------------------------------------------------------------------

// Movements under their account: date, type, number, debit, credit, bank,
// bank account, location and document type; the account's debit and credit
// sums below them.
void Tfrepdetallecontableauxiliar::crearDetalleCuenta()
{
    using output::BandCell;
    auto *rep = new output::BandReport(this);
    m_rDetalleCuenta = rep;
    rep->setObjectName(QStringLiteral("rDetalleCuenta"));
    rep->setDataSet(&qryTransacciones, QStringLiteral("plTransacciones"));
    rep->setPageSetup(output::PageSetup::letter());
    rep->setDocumentTitle(QStringLiteral("Reporte de Detalle Contable"));
    rep->setPreviewFormCreate([](output::BandReport &r) { MaximizarVistaPrevia(r); });
    const qreal w = rep->contentWidth();

    // Fecha, Tipo, Numero, Debito, Credito, Banco, Cuenta, Localidad, Tipo (document).
    const QList<output::BandColumn> columnas{
        {.width = 19, .format = kFecha},
        {.width = 10},
        {.width = 16, .align = Qt::AlignRight},
        {.width = 27, .align = Qt::AlignRight, .format = kMonto},
        {.width = 27, .align = Qt::AlignRight, .format = kMonto, .gap = 3},
        {.width = 11},
        {.width = 22},
        {.width = 16},
        {.width = w - 159},
    };

    // The location, the title, the range and the filters the report ran with
    // (filled when it prints); print date, time and page at the right.
    output::Band &ph = rep->pageHeader();
    ph.setName(QStringLiteral("phDetalleCuenta"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *rep,
        {.company = "loc_descripcion",
         .companySize = 11,
         .title = "Reporte de Detalle Contable (Gastos)",
         .titleSize = 13,
         .range = "lblfecha",
         .filters = output::kFiltersMemo,
         .stamp = output::PageHeading::Stamp::Labelled,
         .side = 45});
    lblfecha = encabezado.range;
    // The shaded caption bar.
    auto *barra = ph.addShape({0, encabezado.bottom + 2.5, w, 5.5});
    barra->setFillColor(QColor(0xD9, 0xD9, 0xD9));
    barra->setPenWidth(0);
    output::BandCursor cabecera(ph, columnas, encabezado.bottom + 3);
    cabecera.setFontSize(8.5);
    cabecera.captions({QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Numero"),
                       QStringLiteral("Debito"), QStringLiteral("Credito"), QStringLiteral("Banco"),
                       QStringLiteral("Cuenta"), QStringLiteral("Localidad"), QStringLiteral("Tipo")},
                      true, 4.5);
    cabecera.fit(1);

    // The company is the outermost group, each on pages of its own: the same
    // account code of two companies (two sets of books, perhaps two
    // currencies) makes two account blocks with two totals.
    output::BandGroup *gc = rep->addGroup(QStringLiteral("grpCompania"), QStringLiteral("cia_codigo"));
    gc->setStartNewPage(true);
    gc->header().setName(QStringLiteral("ghCompania"));
    output::BandCursor empresa(gc->header(), {{.width = 22}, {.width = 40}}, 1.5);
    empresa.row({BandCell::label(QStringLiteral("Compañía:")).inBold(),
                 BandCell::field(QStringLiteral("cia_codigo")).inBold()});
    empresa.fit(0.5);
    gc->header().setVisible(false);
    gc->footer().setName(QStringLiteral("gfCompania"));
    gc->footer().setHeight(0);
    gc->footer().setVisible(false);

    output::BandGroup *g = rep->addGroup(QStringLiteral("grpCuenta"), QStringLiteral("CAT_CODIGO"));
    g->setKeepTogether(true);
    output::Band &gh = g->header();
    gh.setName(QStringLiteral("ghCuenta"));
    output::BandCursor cuenta(gh, columnas, 1.5);
    cuenta.row({BandCell::field(QStringLiteral("CAT_CODIGO")).inBold(),
                BandCell::field(QStringLiteral("CAT_DESCRIPCION")).withSpan(8).inBold()});
    cuenta.fit(0.5);

    output::Band &d = rep->detail();
    d.setName(QStringLiteral("dtDetalleCuenta"));
    output::BandCursor detalle(d, columnas);
    detalle.setFontSize(8.5);
    detalle.row({BandCell::field(QStringLiteral("fecha")), BandCell::field(QStringLiteral("TDO_CODIGO")),
                 BandCell::field(QStringLiteral("numero")), BandCell::field(QStringLiteral("debito")),
                 BandCell::field(QStringLiteral("credito")), BandCell::field(QStringLiteral("ban_codigo")),
                 BandCell::field(QStringLiteral("cta_numero")), BandCell::field(QStringLiteral("loc_codigo")),
                 BandCell::field(QStringLiteral("tipo_documento"))},
                4.5);
    detalle.fit(0);

    output::Band &gf = g->footer();
    gf.setName(QStringLiteral("gfCuenta"));
    output::BandCursor sumas(gf, columnas);
    sumas.setFontSize(8.5);
    sumas.rule({}, sumas.columnLeft(3), sumas.columnLeft(5) - sumas.columnLeft(3));
    sumas.row({{},
               {},
               {},
               BandCell::sum(QStringLiteral("debito"), g->name()).withName(QStringLiteral("sumDebito")).inBold(),
               BandCell::sum(QStringLiteral("credito"), g->name()).withName(QStringLiteral("sumCredito")).inBold()},
              5);
    sumas.fit(1);
}

// Daily totals: per account, per date, one line per location; sums of debit,
// credit and difference below each date and each account.
void Tfrepdetallecontableauxiliar::crearRepFecha()
{
    using output::BandCell;
    auto *rep = new output::BandReport(this);
    m_repfecha = rep;
    rep->setObjectName(QStringLiteral("repfecha"));
    rep->setDataSet(&qryAuxiliarFecha, QStringLiteral("plAuxiliarFecha"));
    rep->setPageSetup(output::PageSetup::letter());
    rep->setDocumentTitle(QStringLiteral("Detalle Contable Auxiliar por Fecha"));
    rep->setPreviewFormCreate([](output::BandReport &r) { MaximizarVistaPrevia(r); });
    const qreal w = rep->contentWidth();

    // Two indents (date, location), the location code, the description and
    // the three amounts.
    const QList<output::BandColumn> columnas{
        {.width = 6},
        {.width = 6},
        {.width = 16},
        {.width = w - 128},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
    };
    const auto montos = [](const QString &group, bool bold) {
        return QList<BandCell>{BandCell::sum(QStringLiteral("debito"), group).inBold(bold),
                               BandCell::sum(QStringLiteral("credito"), group).inBold(bold),
                               BandCell::sum(QStringLiteral("diferencia"), group).inBold(bold)};
    };

    // The company, the title, the range and the filters the report ran with
    // (filled when it prints); the page at the right.
    output::Band &ph = rep->pageHeader();
    ph.setName(QStringLiteral("phFecha"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *rep,
        {.company = "cia_descripcion",
         .title = "Detalle Contable Auxiliar por Fecha",
         .titleSize = 10,
         .range = "lbrangofecha",
         .filters = output::kFiltersMemo,
         .stamp = output::PageHeading::Stamp::Pages,
         .stampSize = 10});
    lbrangofecha = encabezado.range;
    output::BandCursor cabecera(ph, columnas, encabezado.bottom + 0.5);
    cabecera.setFontSize(9);
    cabecera.row({BandCell::label(QStringLiteral("CUENTA")).withSpan(3).inBold(),
                  BandCell::label(QStringLiteral("DESCRIPCION DE LA CUENTA")).inBold(),
                  BandCell::label(QStringLiteral("DEBITO")).inBold(),
                  BandCell::label(QStringLiteral("CREDITO")).inBold(),
                  BandCell::label(QStringLiteral("DIFERENCIA")).inBold()});
    cabecera.rule();
    cabecera.fit(0);

    // The company is the outermost group, each on pages of its own (headed
    // by its name): the same account or location code of two companies
    // never shares a block, so no total counts a line of another company's
    // books that is not printed beside it.
    output::BandGroup *gCompania = rep->addGroup(QStringLiteral("grpCompania"), QStringLiteral("cia_codigo"));
    gCompania->setStartNewPage(true);
    for (output::Band *band : {&gCompania->header(), &gCompania->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }
    gCompania->header().setName(QStringLiteral("ghCompania"));
    gCompania->footer().setName(QStringLiteral("gfCompania"));
    output::BandGroup *gCuenta = rep->addGroup(QStringLiteral("grpCuenta"), QStringLiteral("cat_codigo"));
    gCuenta->setKeepTogether(true);
    output::BandGroup *gFecha = rep->addGroup(QStringLiteral("grpFecha"), QStringLiteral("fecha"));
    output::BandGroup *gLocalidad = rep->addGroup(QStringLiteral("grpLocalidad"), QStringLiteral("loc_codigo"));
    gLocalidad->setKeepTogether(true);

    gCuenta->header().setName(QStringLiteral("ghCuenta"));
    output::BandCursor cuenta(gCuenta->header(), columnas, 1.5);
    cuenta.row({BandCell::field(QStringLiteral("cat_codigo")).withSpan(3).inBold(),
                BandCell::field(QStringLiteral("cat_descripcion")).inBold()});
    cuenta.fit(0);

    gFecha->header().setName(QStringLiteral("ghFecha"));
    output::BandCursor fecha(gFecha->header(), columnas, 0.5);
    fecha.setFontSize(9);
    fecha.row({{}, BandCell::field(QStringLiteral("fecha")).withFormat(kFecha).withSpan(3).inBold()}, 4.5);
    fecha.fit(0);

    // The data line is the location group's header; its footer and the detail print nothing.
    gLocalidad->header().setName(QStringLiteral("ghLocalidad"));
    output::BandCursor linea(gLocalidad->header(), columnas);
    linea.setFontSize(9);
    linea.row({{},
               {},
               BandCell::field(QStringLiteral("loc_codigo")),
               BandCell::field(QStringLiteral("loc_descripcion")),
               BandCell::field(QStringLiteral("debito")),
               BandCell::field(QStringLiteral("credito")),
               BandCell::field(QStringLiteral("diferencia"))},
              4.5);
    linea.fit(0);
    gLocalidad->footer().setName(QStringLiteral("gfLocalidad"));
    gLocalidad->footer().setHeight(0);
    rep->detail().setName(QStringLiteral("dtFecha"));
    rep->detail().setHeight(0);

    gFecha->footer().setName(QStringLiteral("gfFecha"));
    output::BandCursor dia(gFecha->footer(), columnas);
    dia.setFontSize(9);
    dia.rule({}, dia.columnLeft(4) + 4, dia.columnLeft(7) - dia.columnLeft(4) - 4);
    dia.row(QList<BandCell>{{}, {}, {}, BandCell::label(QStringLiteral("Total del día"))}
                + montos(gFecha->name(), false),
            4.5);
    dia.fit(0.5);

    gCuenta->footer().setName(QStringLiteral("gfCuenta"));
    output::BandCursor total(gCuenta->footer(), columnas);
    total.setFontSize(9);
    total.rule({}, total.columnLeft(4) + 4, total.columnLeft(7) - total.columnLeft(4) - 4);
    total.row(QList<BandCell>{{}, {}, {}, BandCell::label(QStringLiteral("Total de la cuenta")).inBold()}
                  + montos(gCuenta->name(), true),
              4.5);
    total.fit(2);
}

} // namespace rbi
