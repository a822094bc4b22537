/*
 * Builds the band layout of the operational sales summary: a report on the sales data set, grouped
 * by sale kind, with a sub-report on the returns data set nested in each group header. It hands
 * back the report together with its range label and filter memo, for the caller to fill. Every
 * band is filled through a BandCursor that stacks rows from a starting offset and is closed with
 * fit once its rows are placed. The only handler set here is the returns detail's before-print;
 * every other caption and total is a variable left to the caller's handlers. The returns set is
 * captured by reference and both sets are passed by address, so they must outlive the report.
 */
#include "reports/sales/operationalsummarybands.h"

#include "data/dataset.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi::report {

using output::kCountFormat;

OperationalSummaryBand layoutOperationalSummary(QObject *owner, data::DataSet &sales, data::DataSet &returns)
{
    // Created with owner as its parent, so the caller does not delete it; the returned struct only
    // points into it.
    auto *rep = new output::BandReport(owner);
    rep->setObjectName(QStringLiteral("rep1"));
    rep->setDataSet(&sales, QStringLiteral("plVentas"));
    rep->setPageSetup(output::PageSetup::letter());
    rep->setDocumentTitle(QStringLiteral("Resumen Operacional de Ventas"));
    // Each time the preview form is created it is handed to MaximizarVistaPrevia.
    rep->setPreviewFormCreate([](output::BandReport &rep) { MaximizarVistaPrevia(rep); });
    // Every cursor below spans this width, so rules and right-aligned amounts line up across all
    // bands.
    const qreal ancho = rep->contentWidth();
    const output::LineGeometry columnas; // caption at 12 mm, amount right-aligned after it
    // The footer rule is indented by this amount on both sides. For example, with captions at 12
    // mm and a width of 200 mm it runs from 12 to 188 mm, under the captions only.
    const qreal sangria = columnas.captionLeft;

    // Page header: company, title, date range, filter lines, rule.
    const output::PageHeadingItems encabezado = output::standardPageHeading(*rep,
                                                                            {.companyVariable = "cia_descripcion",
                                                                             .title = "Resumen Operacional de Ventas",
                                                                             .range = "lblRangoFecha",
                                                                             .filters = "memfiltro"});
    // Starting 2 below the heading's bottom keeps the rule clear of the filter lines.
    output::BandCursor ch(rep->pageHeader(), columnas, encabezado.bottom + 2);
    ch.setBandWidth(ancho);
    ch.rule();
    ch.fit(1);

    // One group per sale kind; the detail band prints nothing.
    rep->detail().setHeight(0);
    // The group breaks whenever tdo_afecta_cxc changes between consecutive sales rows, which is
    // why operationalSalesLines orders by that column.
    output::BandGroup *grupo = rep->addGroup(QStringLiteral("pgrp1"), QStringLiteral("tdo_afecta_cxc"));
    grupo->setKeepTogether(true);

    // Group header: the kind's sales (captions carry the kind, set by the
    // handler), then the returns of the kind in a sub-report.
    output::Band &gh = grupo->header();
    gh.setName(QStringLiteral("pgrphdrbnd1"));
    output::BandCursor h(gh, columnas, 3);
    h.setBandWidth(ancho);
    // Captions come from variables and amounts from fields of the current sales row; the margin
    // line also prints its percentage variable beside the amount.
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

    // The returns of the group's kind, one block per returns row.
    output::BandReport &devoluciones = *sub->report();
    // Nothing here filters the returns by kind. Whatever rows the returns set holds print under
    // each group, so it needs to hold only the current kind's returns, as operationalReturnsLines
    // with byKind yields.
    devoluciones.setDataSet(&returns, QStringLiteral("plDevoluciones"));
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
    // Runs before each returns row prints and builds the four captions from that row's
    // tipo_devolucion; "Devoluciones a Credito" gives "Costo Devoluciones a Credito", "Total Neto
    // en Devoluciones a Credito" and so on.
    dd.setBeforePrint([&returns](output::Band &band) {
        const QString tipo = returns.value(QStringLiteral("tipo_devolucion")).toString();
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
    // The rule spans ancho - 2 * sangria, starting at sangria.
    f.rule({}, sangria, ancho - 2 * sangria);
    // These lines read variables, not fields, because the net figures combine a kind's sales with
    // its returns.
    f.lines({
        {.captionVariable = "lblVentasNetas", .variable = "vVentasNetas", .bold = true},
        {.captionVariable = "lblCostoNeto", .variable = "vCostoNeto"},
        {.captionVariable = "lblUtilidadNeta",
         .variable = "vUtilidadNeta",
         .bold = true,
         .percentage = "vPorcientoUtilidadNeta"},
    });
    f.fit();

    // Summary: initials and promissory notes, then the general totals.
    output::Band &sm = rep->summary();
    sm.setName(QStringLiteral("psmrybnd2"));
    output::BandCursor s(sm, columnas, 0.5);
    s.setBandWidth(ancho);
    // Unlike the other rules, this one is given a name.
    s.rule(QStringLiteral("linResumen"));
    s.lines({
        {.caption = "Iniciales", .variable = "vInicial"},
        {.caption = "Iniciales Devueltos", .variable = "vInicialesDevueltos", .percentage = "vPorcientoInicial"},
        {.caption = "Cantidad de Pagarés", .variable = "vCantidadCuotas", .format = kCountFormat},
        {.caption = "Cantidad Promedio de Pagarés", .variable = "vCuotasPromedio"},
    });
    s.heading(QStringLiteral("Totales Generales"));
    s.rule();
    // These captions are fixed text, not variables, since the totals cover all kinds.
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
    // The range label and filter memo come from the standard heading, so the caller can set their
    // text per run.
    return {rep, encabezado.range, encabezado.filters};
}

} // namespace rbi::report
