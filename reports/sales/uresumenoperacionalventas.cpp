#include "reports/sales/uresumenoperacionalventas.h"

#include "common/datamodulo.h"
#include "common/report/datetext.h"
#include "common/report/where.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "common/validadores.h"
#include "data/messages.h"
#include "data/sqlsplice.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"

#include <QLineEdit>
#include <QPushButton>

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi {

namespace {

using output::BandLine;
using output::kCountFormat;

double numero(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// a / b * 100, or 0 when b is 0.
double porciento(double a, double b)
{
    return b == 0 ? 0.0 : a / b * 100;
}

} // namespace

ui::WindowIdentity TFResumenOperacionalVentas::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniResumenOperacionalVentas1"),
                              QStringLiteral("TFResumenOperacionalVentas"), QStringLiteral("FResumenOperacionalVentas"),
                              QStringLiteral("Resumen Operacional de Ventas"))
        .inMenu(QStringLiteral("mniFacturacin1"), 30, QStringLiteral("Resumen Operacional Ventas"))
        .writes({ui::bandReport()});
}

TFResumenOperacionalVentas::TFResumenOperacionalVentas(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , localidades(this)
    , vendedor(this, QStringLiteral("ven_codigo"), QStringLiteral("editvendedor"), {})
    , fechas(this, QStringLiteral("editfechainicio"), QStringLiteral("editfechafin"))
    , qryVentas(QStringLiteral("qryVentas"), &dm().puntoventa, this)
    , qryDevoluciones(QStringLiteral("qryDevoluciones"), &dm().puntoventa, this)
{
    // One button, "Imprimir" (`btn1`); this window has no "Limpiar".
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnImprimir->setText(QStringLiteral("&Imprimir"));
    withoutLimpiar();

    vendedor.edit()->setToolTip(QStringLiteral("Código del Vendedor."));
    ui::setOnExit(vendedor.edit(), [this] { editven_codigoExit(); });

    layoutParameters({
        row(QStringLiteral("Localidad"), localidades),
        row(QStringLiteral("Vendedor"), vendedor),
        row(QStringLiteral("Fecha Inicio"), fechas.fromEdit()),
        row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
        also(fechas),
    });

    crearReporte();
    FormCreate();
}

TFResumenOperacionalVentas::~TFResumenOperacionalVentas() = default;

void TFResumenOperacionalVentas::FormCreate()
{
    // The list was filled with the user's locations (those of the session
    // location's division checked); aSLLocalidad follows its order.
    aSLLocalidad = localidades.codes();
    const QDate hoy = QDate::currentDate();
    fechas.setDates(QDate(hoy.year(), hoy.month(), 1), hoy);
}

void TFResumenOperacionalVentas::editven_codigoExit()
{
    if (vendedor.text().trimmed().isEmpty()) {
        vendedor.description()->clear();
        return;
    }
    const QString nombre = ValidarVendedor(vendedor.text());
    vendedor.description()->setText(nombre);
    // ValidarVendedor has told the user; the code field takes the focus back.
    if (nombre.isEmpty())
        vendedor.edit()->setFocus();
}

QStringList TFResumenOperacionalVentas::lineasDevoluciones(bool porTipo)
{
    // The divisor becomes null when the kind's net returns are 0: the
    // percentage is then null (printed as 0) instead of a division by zero.
    QStringList lines{
        QStringLiteral(
            "select dev.tdo_afecta_cxc,case when dev.tdo_afecta_cxc = 'S' then 'Devoluciones a Credito' else 'Devoluciones al Contado' end tipo_devolucion,"),
        QStringLiteral(
            "sum(dev.dev_neto) dev_neto,sum(dev.dev_costo) dev_costo,(sum(dev.dev_neto)-sum(dev.dev_costo)) utilidad_devoluciones,"),
        QStringLiteral(
            "((sum(dev.dev_neto)-sum(dev.dev_costo))/nullif(isnull(sum(dev.dev_neto),1),0))*100 porciento_utilidad_devoluciones,"),
        QStringLiteral("count(dev.dev_codigo) cantidad_devoluciones"),
        QStringLiteral("from viewdevoluciones_ventas dev"),
        QStringLiteral("where dev.cia_codigo = ") + sql::quoted(session().CompaniaActual)};
    lines << report::Where(QStringLiteral("dev."))
                 .raw(localidades.condition(QStringLiteral("dev.loc_codigo")))
                 .equals(QStringLiteral("ven_codigo"), vendedor)
                 .lines();
    lines << QStringLiteral("and dev.dev_fecha between :fechainicio and :fechafin");
    if (porTipo)
        lines << QStringLiteral("and dev.tdo_afecta_cxc = :tdo_afecta_cxc");
    lines << QStringLiteral("and dev.dev_estado = 'A'") << QStringLiteral("and dev.loc_indicador_estadisticas = 'S'")
          << QStringLiteral("group by dev.tdo_afecta_cxc");
    return lines;
}

void TFResumenOperacionalVentas::run()
{
    // Both dates were checked before run(): a text that is no date stopped
    // the run before any SQL. Every statement of the run takes them.
    m_fechas = fechas.params(QStringLiteral("fechainicio"), QStringLiteral("fechafin"));

    aVentas = 0;
    aCostoVentas = 0;
    aDevoluciones = 0;
    aCostoDevoluciones = 0;
    const QString compania = sql::quoted(session().CompaniaActual);

    // Sales by kind. The percentage divisors become null when a kind's net
    // total is 0, so that the percentage is null (printed as 0) instead of a
    // division by zero the server rejects.
    QStringList ventas{
        QStringLiteral("select max(cia_descripcion) cia_descripcion,"),
        QStringLiteral(
            "case when fac.tdo_afecta_cxc = 'S' then 'Ventas a Credito' else 'Ventas al Contado' end tipo_venta,"),
        QStringLiteral(
            "fac.tdo_afecta_cxc,sum(fac.fac_neto) fac_neto,sum(fac.fac_costo) fac_costo,(sum(fac.fac_neto)-sum(fac.fac_costo)) utilidad_ventas,"),
        QStringLiteral(
            "((sum(fac.fac_neto)-sum(fac.fac_costo))/nullif(isnull(sum(fac.fac_neto),1),0))*100 porciento_utilidad_ventas,count(fac.fac_codigo) cantidad_facturas,"),
        QStringLiteral(
            "sum(fac.fac_cuotas) cantidad_cuotas,sum(fac.fac_cuotas)/count(fac.fac_codigo) cuotas_promedio,"),
        QStringLiteral(
            "sum(fac.fac_inicial+fac.fac_anticipo) fac_inicial,((sum(fac.fac_inicial+fac.fac_anticipo)/nullif(isnull(sum(fac.fac_neto),1),0))*100) porciento_inicial"),
        QStringLiteral("from viewfacturas fac"),
        QStringLiteral("where fac.cia_codigo = ") + compania,
    };

    memfiltro->clear();
    if (vendedor.isFilled())
        memfiltro->addLine(QStringLiteral("Vendedor: ") + vendedor.description()->text());
    for (const QString &codigo : localidades.checkedCodes())
        memfiltro->addLine(QStringLiteral("LOCALIDAD: (") + codigo + QStringLiteral(") ") + ValidarLocalidad(codigo));
    ventas << report::Where(QStringLiteral("fac."))
                  .equals(QStringLiteral("ven_codigo"), vendedor)
                  .raw(localidades.condition(QStringLiteral("fac.loc_codigo")))
                  .lines();
    ventas << QStringLiteral("and (fac.fac_fecha >= :fechainicio and fac.fac_fecha <= :fechafin)")
           << QStringLiteral("and fac.fac_estado <> 'R'") << QStringLiteral("and fac.loc_indicador_estadisticas = 'S'")
           << QStringLiteral("group by fac.tdo_afecta_cxc") << QStringLiteral("order by fac.tdo_afecta_cxc asc");
    openQuery(qryVentas, ventas, m_fechas, QString());
    for (qryVentas.first(); !qryVentas.eof(); qryVentas.next()) {
        aVentas += numero(qryVentas.value(QStringLiteral("fac_neto")));
        aCostoVentas += numero(qryVentas.value(QStringLiteral("fac_costo")));
    }
    qryVentas.first();
    // The company heads the page also when nothing was sold.
    m_rep1->setVariable(QStringLiteral("cia_descripcion"),
                        qryVentas.isEmpty() ? DescripcionCompania(session().CompaniaActual)
                                            : qryVentas.value(QStringLiteral("cia_descripcion")).toString());

    // Returns of every kind, for the general totals.
    openQuery(qryDevoluciones, lineasDevoluciones(false), m_fechas, QString());
    for (qryDevoluciones.first(); !qryDevoluciones.eof(); qryDevoluciones.next()) {
        aDevoluciones += numero(qryDevoluciones.value(QStringLiteral("dev_neto")));
        aCostoDevoluciones += numero(qryDevoluciones.value(QStringLiteral("dev_costo")));
    }
    qryDevoluciones.first();

    lblRangoFecha->setCaption(QStringLiteral("Desde el ") + fechas.fromEdit()->text() + QStringLiteral(" Hasta el ")
                              + fechas.toEdit()->text());

    // Collected through income receipts.
    data::DataSet &utilidad = dm().qryUtility;
    QStringList cobrado{
        QStringLiteral("select sum(cxc_monto_original) cxc_monto_original"),
        QStringLiteral("from vwtransacciones_cxc"),
        QStringLiteral("where cia_codigo = ") + compania,
    };
    cobrado << report::Where().raw(localidades.condition(QStringLiteral("loc_codigo"))).lines();
    cobrado << QStringLiteral("and cxc_fecha between :fechainicio and :fechafin")
            << QStringLiteral("and tdo_tipo = 'RI'") << QStringLiteral("and cxc_estado = 'A'");
    openQuery(utilidad, cobrado, m_fechas, QString());
    aCobrado = numero(utilidad.value(QStringLiteral("cxc_monto_original")));

    // Initial payments refunded: cash-balance credit notes applied to credit invoices.
    QStringList devueltos{
        QStringLiteral("select sum(tcd.dcc_monto) dcc_monto"),
        QStringLiteral("  from transacciones_cxc cxc"),
        QStringLiteral(
            "inner join tipos_documentos tdo1 on cxc.cia_codigo = tdo1.cia_codigo and cxc.tdo_codigo = tdo1.tdo_codigo"),
        QStringLiteral(
            " and tdo1.tdo_tipo = 'NC' and tdo1.tdo_debito_credito = 'C' and tdo1.tdo_ind_cuadre_caja = 'S'"),
        QStringLiteral(
            "inner join transacciones_cxc_detalle tcd on cxc.cia_codigo = tcd.cia_codigo and cxc.loc_codigo = tcd.loc_codigo"),
        QStringLiteral("and cxc.tdo_codigo = tcd.tdo_codigo and cxc.cxc_codigo = tcd.cxc_codigo"),
        QStringLiteral("inner join tipos_documentos tdo on tcd.cia_codigo = tdo.cia_codigo"),
        QStringLiteral(
            "and tcd.tdo_codigo_referencia = tdo.tdo_codigo and tdo.tdo_tipo = 'FT' and tdo.tdo_debito_credito = 'C'"),
        QStringLiteral("where cxc.cia_codigo = ") + compania,
    };
    devueltos << report::Where().raw(localidades.condition(QStringLiteral("cxc.loc_codigo"))).lines();
    devueltos << QStringLiteral("and cxc.cxc_fecha between :fechainicio and :fechafin")
              << QStringLiteral("and cxc.cxc_estado = 'A'");
    openQuery(utilidad, devueltos, m_fechas, QString());
    aInicialesDevueltos = numero(utilidad.value(QStringLiteral("dcc_monto")));

    printBand(*m_rep1);
}

void TFResumenOperacionalVentas::pgrphdrbnd1BeforePrint()
{
    const QString tipo = qryVentas.value(QStringLiteral("tipo_venta")).toString();
    m_rep1->setVariable(QStringLiteral("lblTipoVenta"), tipo);
    m_rep1->setVariable(QStringLiteral("lblCostoTipoVenta"), QStringLiteral("Costo ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblUtilidadTipoVenta"), QStringLiteral("Utilidad Bruta en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblCantidadTipoVenta"), QStringLiteral("Cantidad de ") + tipo);
    m_rep1->setVariable(QStringLiteral("vPorcientoUtilidadVentas"),
                        numero(qryVentas.value(QStringLiteral("porciento_utilidad_ventas"))));

    // The sub-report shows the returns of this group's kind only.
    QList<QPair<QString, QVariant>> params = m_fechas;
    params.append({QStringLiteral("tdo_afecta_cxc"), qryVentas.value(QStringLiteral("tdo_afecta_cxc")).toString()});
    openQuery(qryDevoluciones, lineasDevoluciones(true), params, QString());
}

void TFResumenOperacionalVentas::pgrpftrbnd1BeforePrint()
{
    // The returns of the group's kind: the one row the header opened, if any.
    double devNeto = 0;
    double devCosto = 0;
    if (qryDevoluciones.isActive() && !qryDevoluciones.isEmpty()) {
        devNeto = numero(qryDevoluciones.valueAt(0, qryDevoluciones.columnIndex(QStringLiteral("dev_neto"))));
        devCosto = numero(qryDevoluciones.valueAt(0, qryDevoluciones.columnIndex(QStringLiteral("dev_costo"))));
    }
    const QString tipo = qryVentas.value(QStringLiteral("tipo_venta")).toString();
    const double ventasNetas = numero(qryVentas.value(QStringLiteral("fac_neto"))) - devNeto;
    const double costoNeto = numero(qryVentas.value(QStringLiteral("fac_costo"))) - devCosto;
    const double utilidadNeta = ventasNetas - costoNeto;
    m_rep1->setVariable(QStringLiteral("lblVentasNetas"), QStringLiteral("Total Neto en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblCostoNeto"), QStringLiteral("Costo Neto en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblUtilidadNeta"), QStringLiteral("Utilidad Neta en ") + tipo);
    m_rep1->setVariable(QStringLiteral("vVentasNetas"), ventasNetas);
    m_rep1->setVariable(QStringLiteral("vCostoNeto"), costoNeto);
    m_rep1->setVariable(QStringLiteral("vUtilidadNeta"), utilidadNeta);
    m_rep1->setVariable(QStringLiteral("vPorcientoUtilidadNeta"), porciento(utilidadNeta, ventasNetas));
}

void TFResumenOperacionalVentas::psmrybnd2BeforePrint()
{
    // The sales-row figures are those of the last row (credit sales when there are any).
    const bool hayVentas = qryVentas.isActive() && !qryVentas.isEmpty();
    const auto ultima = [&](const char *campo) {
        return hayVentas ? numero(qryVentas.value(QString::fromLatin1(campo))) : 0.0;
    };
    // Without groups the page header's rule already stands above the summary.
    if (output::ReportItem *regla = m_rep1->summary().item(QStringLiteral("linResumen")))
        regla->setVisible(hayVentas);
    const double facInicial = ultima("fac_inicial");
    const double facNeto = ultima("fac_neto");
    m_rep1->setVariable(QStringLiteral("vInicial"), facInicial);
    m_rep1->setVariable(QStringLiteral("vCantidadCuotas"), ultima("cantidad_cuotas"));
    m_rep1->setVariable(QStringLiteral("vCuotasPromedio"), ultima("cuotas_promedio"));
    m_rep1->setVariable(QStringLiteral("vInicialesDevueltos"), aInicialesDevueltos);
    m_rep1->setVariable(QStringLiteral("vPorcientoInicial"), porciento(facInicial - aInicialesDevueltos, facNeto));

    const double utilidadBruta = aVentas - aCostoVentas;
    const double utilidadNeta = utilidadBruta - (aDevoluciones - aCostoDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgVentas"), aVentas);
    m_rep1->setVariable(QStringLiteral("vtgCostoVentas"), aCostoVentas);
    m_rep1->setVariable(QStringLiteral("vtgUtilidadBruta"), utilidadBruta);
    m_rep1->setVariable(QStringLiteral("vtgPorcientoUtilidadBruta"), porciento(utilidadBruta, aVentas));
    m_rep1->setVariable(QStringLiteral("vtgDevoluciones"), aDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgCostoDevoluciones"), aCostoDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgUtilidadNeta"), utilidadNeta);
    m_rep1->setVariable(QStringLiteral("vtgporcientoUtilidadNeta"), porciento(utilidadNeta, aVentas));
    m_rep1->setVariable(QStringLiteral("vTotalCobrador"), aCobrado);
}

void TFResumenOperacionalVentas::crearReporte()
{
    m_rep1 = new output::BandReport(this);
    m_rep1->setObjectName(QStringLiteral("rep1"));
    m_rep1->setDataSet(&qryVentas, QStringLiteral("plVentas"));
    m_rep1->setPageSetup(output::PageSetup::letter());
    m_rep1->setDocumentTitle(QStringLiteral("Resumen Operacional de Ventas"));
    m_rep1->setPreviewFormCreate([](output::BandReport &rep) { MaximizarVistaPrevia(rep); });
    const qreal ancho = m_rep1->contentWidth();
    const output::LineGeometry columnas; // caption at 12 mm, amount right-aligned after it
    const qreal sangria = columnas.captionLeft;

    // Page header: company, title, date range, filter lines, rule.
    const output::PageHeadingItems encabezado = output::standardPageHeading(*m_rep1,
                                                                            {.companyVariable = "cia_descripcion",
                                                                             .title = "Resumen Operacional de Ventas",
                                                                             .range = "lblRangoFecha",
                                                                             .filters = "memfiltro"});
    lblRangoFecha = encabezado.range;
    memfiltro = encabezado.filters;
    output::BandCursor ch(m_rep1->pageHeader(), columnas, encabezado.bottom + 2);
    ch.setBandWidth(ancho);
    ch.rule();
    ch.fit(1);

    // One group per sale kind; the detail band prints nothing.
    m_rep1->detail().setHeight(0);
    output::BandGroup *grupo = m_rep1->addGroup(QStringLiteral("pgrp1"), QStringLiteral("tdo_afecta_cxc"));
    grupo->setKeepTogether(true);

    // Group header: the kind's sales (captions carry the kind, set by the
    // handler), then the returns of the kind in a sub-report.
    output::Band &gh = grupo->header();
    gh.setName(QStringLiteral("pgrphdrbnd1"));
    output::BandCursor h(gh, columnas, 3);
    h.setBandWidth(ancho);
    h.lines({
        {.captionVariable = "lblTipoVenta", .field = "fac_neto", .bold = true},
        {.captionVariable = "lblCostoTipoVenta", .field = "fac_costo"},
        {.captionVariable = "lblUtilidadTipoVenta",
         .field = "utilidad_ventas",
         .percentage = "vPorcientoUtilidadVentas"},
        {.captionVariable = "lblCantidadTipoVenta", .field = "cantidad_facturas", .format = kCountFormat},
    });
    h.space(1);
    output::SubReportItem *sub = h.subReport(QStringLiteral("subDevoluciones"), 1);
    h.fit(1);
    gh.setBeforePrint([this](output::Band &) { pgrphdrbnd1BeforePrint(); });

    // The returns of the group's kind, one block per returns row.
    output::BandReport &devoluciones = *sub->report();
    devoluciones.setDataSet(&qryDevoluciones, QStringLiteral("plDevoluciones"));
    output::Band &dd = devoluciones.detail();
    output::BandCursor d(dd, columnas, 1);
    d.setBandWidth(ancho);
    d.lines({
        {.captionVariable = "lblTipoDevolucion", .field = "dev_neto", .bold = true},
        {.captionVariable = "lblCostoTipoDevolucion", .field = "dev_costo"},
        {.captionVariable = "lblNetoTipoDevolucion", .field = "utilidad_devoluciones"},
        {.captionVariable = "lblCantidadTipoDevolucion", .field = "cantidad_devoluciones", .format = kCountFormat},
    });
    d.fit(1);
    dd.setBeforePrint([this](output::Band &band) {
        const QString tipo = qryDevoluciones.value(QStringLiteral("tipo_devolucion")).toString();
        band.setVariable(QStringLiteral("lblTipoDevolucion"), tipo);
        band.setVariable(QStringLiteral("lblCostoTipoDevolucion"), QStringLiteral("Costo ") + tipo);
        band.setVariable(QStringLiteral("lblNetoTipoDevolucion"), QStringLiteral("Total Neto en ") + tipo);
        band.setVariable(QStringLiteral("lblCantidadTipoDevolucion"), QStringLiteral("Cantidad de ") + tipo);
    });

    // Group footer: the kind's net figures after its returns.
    output::Band &gf = grupo->footer();
    gf.setName(QStringLiteral("pgrpftrbnd1"));
    output::BandCursor f(gf, columnas, 1);
    f.setBandWidth(ancho);
    f.rule({}, sangria, ancho - 2 * sangria);
    f.lines({
        {.captionVariable = "lblVentasNetas", .variable = "vVentasNetas", .bold = true},
        {.captionVariable = "lblCostoNeto", .variable = "vCostoNeto"},
        {.captionVariable = "lblUtilidadNeta",
         .variable = "vUtilidadNeta",
         .bold = true,
         .percentage = "vPorcientoUtilidadNeta"},
    });
    f.fit();
    gf.setBeforePrint([this](output::Band &) { pgrpftrbnd1BeforePrint(); });

    // Summary: initials and promissory notes, then the general totals.
    output::Band &sm = m_rep1->summary();
    sm.setName(QStringLiteral("psmrybnd2"));
    output::BandCursor s(sm, columnas, 0.5);
    s.setBandWidth(ancho);
    s.rule(QStringLiteral("linResumen"));
    s.lines({
        {.caption = "Iniciales", .variable = "vInicial"},
        {.caption = "Iniciales Devueltos", .variable = "vInicialesDevueltos", .percentage = "vPorcientoInicial"},
        {.caption = "Cantidad de Pagarés", .variable = "vCantidadCuotas", .format = kCountFormat},
        {.caption = "Cantidad Promedio de Pagarés", .variable = "vCuotasPromedio"},
    });
    s.heading(QStringLiteral("Totales Generales"));
    s.rule();
    s.lines({
        {.caption = "Ventas", .variable = "vtgVentas"},
        {.caption = "Costo de Ventas", .variable = "vtgCostoVentas"},
        {.caption = "Utilidad Bruta de las Ventas",
         .variable = "vtgUtilidadBruta",
         .percentage = "vtgPorcientoUtilidadBruta"},
        {.caption = "Devoluciones", .variable = "vtgDevoluciones"},
        {.caption = "Costo por Devoluciones", .variable = "vtgCostoDevoluciones"},
        {.caption = "Utilidad Neta de las Ventas",
         .variable = "vtgUtilidadNeta",
         .bold = true,
         .percentage = "vtgporcientoUtilidadNeta"},
        {.caption = "Total Cobrado", .variable = "vTotalCobrador", .bold = true},
    });
    s.fit(5);
    sm.setBeforePrint([this](output::Band &) { psmrybnd2BeforePrint(); });
}

} // namespace rbi
