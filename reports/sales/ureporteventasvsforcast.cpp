/*
 * Builds the "Ventas vs Forcast" window from four grouping levels. Each level carries its lookup
 * filters, the sales order line and a list of statement fragments: the returns view and its order
 * line, the budget view, the sales view, the three budget column prefixes and the join conditions.
 * The constructor lays out the year, the lookups and the two radio groups, with "División"
 * preselected. On run, the chosen level, the year and the lookup filter form the parameters, the
 * returns and then the sales are opened, and the workbook for the level and format is written with
 * the year and, at location levels, the group heading.
 */
#include "reports/sales/ureporteventasvsforcast.h"

#include "common/datamodulo.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "output/outputservices.h"
#include "reports/sales/salesvsforecastsql.h"

#include <QPushButton>

namespace rbi {

namespace {

// Built anew on each call; the constructor calls it once. Fragments with the "f." prefix refer to
// the aliased sales view, while the unprefixed order lines refer to the returns view, which is
// selected without an alias.
QList<report::ReportLevel> forecastLevels()
{
    using report::LookupChain;
    // Both location levels share these fragments: the same returns view, budget view, column
    // prefixes and joins. Only their order lines differ.
    const QString localidadReturns = QStringLiteral("select * from viewdevolucion_resumen_mes_localidad");
    // A location's budget is matched to its sales by company and location alone, with no division
    // condition, whereas the division level also matches div_codigo.
    const QStringList localidadBudget{QStringLiteral("from viewpresupuesto_venta_division_localidad p"),
                                      QStringLiteral(" from viewfactura_resumen_mes_localidad f"),
                                      QStringLiteral("total_presupuesto_localidad_"),
                                      QStringLiteral("monto_credito_localidad_"),
                                      QStringLiteral("monto_contado_localidad_"),
                                      QStringLiteral("and p.cia_codigo = f.cia_codigo"),
                                      QStringLiteral("and p.loc_codigo = f.loc_codigo")};
    // Company, division and group. Only the two location levels carry the Group bit, and run()
    // reads that bit to tell a location level.
    const int localidadFilters = LookupChain::Company | LookupChain::Division | LookupChain::Group;
    // Each fragment sits at the same position in all four lists; the company level has one join
    // condition and the others have two. The "Localidad" order line adds glo_codigo after the
    // location name only as a last tie-break.
    return {
        {QStringLiteral("Compañía"),
         LookupChain::Company,
         QStringLiteral("order by f.cia_codigo"),
         {QStringLiteral("select * from viewdevolucion_resumen_mes_compania"), QStringLiteral("order by cia_codigo"),
          QStringLiteral("from viewpresupuesto_venta p"), QStringLiteral(" from viewfactura_resumen_mes_compania f"),
          QStringLiteral("total_presupuesto_"), QStringLiteral("monto_credito_"), QStringLiteral("monto_contado_"),
          QStringLiteral("and p.cia_codigo = f.cia_codigo")},
         report::declaredOutputs(TFReporteVentasvsForcast::windowIdentity().outputs, QStringLiteral("Compañía"))},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QStringLiteral("order by f.cia_codigo,f.div_codigo"),
         {QStringLiteral("select * from viewdevolucion_resumen_mes_division"),
          QStringLiteral("order by cia_codigo,div_codigo"), QStringLiteral("from viewpresupuesto_venta_division p"),
          QStringLiteral(" from viewfactura_resumen_mes_division f"), QStringLiteral("total_presupuesto_division_"),
          QStringLiteral("monto_credito_division_"), QStringLiteral("monto_contado_division_"),
          QStringLiteral("and p.cia_codigo = f.cia_codigo"), QStringLiteral("and p.div_codigo = f.div_codigo")},
         report::declaredOutputs(TFReporteVentasvsForcast::windowIdentity().outputs, QStringLiteral("División"))},
        {QStringLiteral("Localidad"), localidadFilters,
         QStringLiteral("order by f.cia_codigo,f.div_codigo,upper(f.loc_descripcion),f.glo_codigo"),
         QStringList{localidadReturns,
                     QStringLiteral("order by cia_codigo,div_codigo,upper(loc_descripcion),glo_codigo")}
             + localidadBudget,
         report::declaredOutputs(TFReporteVentasvsForcast::windowIdentity().outputs, QStringLiteral("Localidad"))},
        // Ordered by group first: the locations of one group come together.
        {QStringLiteral("Grupo Localidad"), localidadFilters,
         QStringLiteral("order by f.cia_codigo,f.glo_codigo,upper(f.loc_descripcion)"),
         QStringList{localidadReturns, QStringLiteral("order by cia_codigo,glo_codigo,upper(loc_descripcion)")}
             + localidadBudget,
         report::declaredOutputs(TFReporteVentasvsForcast::windowIdentity().outputs,
                                 QStringLiteral("Grupo Localidad"))},
    };
}

} // namespace

// Eight workbooks, one per level and format pair; declaredOutputs picks a level's pair by its
// "rggrupo=" condition.
ui::WindowIdentity TFReporteVentasvsForcast::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniVentasVsForCast1"), QStringLiteral("TFReporteVentasvsForcast"),
                              QStringLiteral("FReporteVentasvsForcast"), QStringLiteral("Reporte de Ventas vs Forcast"))
        .inMenu(QStringLiteral("mniFacturacin1"), 50, QStringLiteral("Ventas Vs Forcast"))
        .writes({ui::workbook(QStringLiteral("t_ventas_forecast_compania.xls"),
                              QStringLiteral("Ventas Vs Forecast Compania Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_compania_sinitbis.xls"),
                              QStringLiteral("Ventas Vs Forecast Compania SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_division.xls"),
                              QStringLiteral("Ventas Vs Forecast Division Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_division_sinitbis.xls"),
                              QStringLiteral("Ventas Vs Forecast Division SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_localidad.xls"),
                              QStringLiteral("Ventas Vs Forecast Localidad Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_localidad_sinitbis.xls"),
                              QStringLiteral("Ventas Vs Forecast Localidad SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_grupolocalidad.xls"),
                              QStringLiteral("Ventas Vs Forecast Grupo de Localidad Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_forecast_grupolocalidad_sinitbis.xls"),
                              QStringLiteral("Ventas Vs Forecast Grupo de Localidad SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Sin Itbis")})});
}

// The level table starts at index 1, "División"; the lookup chain offers company, division and
// group.
TFReporteVentasvsForcast::TFReporteVentasvsForcast(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , ano(this)
    , lookups(this, report::LookupChain::Company | report::LookupChain::Division | report::LookupChain::Group)
    , niveles(this, forecastLevels(), 1)
    , rgtipo(report::itbisFormatGroup(this))
    , qryRepLocalidad(QStringLiteral("qryRepLocalidad"), &dm().vizEziraruvav, this)
    , qryRepDevolucionesLocalidad(QStringLiteral("qryRepDevolucionesLocalidad"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: the sales, opened last, keep only the
    // current row. The returns keep theirs: SQL Server serves one result at
    // a time on a connection, so only the last statement may still be read.
    qryRepLocalidad.setUniDirectional(true);
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    // The year and the three lookups form the rows; the level and format radio groups go beside
    // them.
    layoutParameters({row(QStringLiteral("Año"), ano), Row{QStringLiteral("Compañía"), {lookups.dblcompania}, &lookups},
                      row(QStringLiteral("División"), lookups.dbldivision),
                      row(QStringLiteral("Grupo Localidad"), lookups.dblgrupolocalidad)},
                     {niveles.radio(), rgtipo});
    addParameter(niveles);
}

TFReporteVentasvsForcast::~TFReporteVentasvsForcast() = default;

void TFReporteVentasvsForcast::limpiar()
{
    lookups.reset();
}

void TFReporteVentasvsForcast::run()
{
    // Read once, so the statements, the group flag and the output all follow the same level.
    const report::ReportLevel &nivel = niveles.current();
    const QString year = ano.spliced();
    // True only for "Localidad" and "Grupo Localidad", the two levels whose filters include the
    // group lookup.
    const bool porLocalidad = nivel.filters & report::LookupChain::Group;
    const report::SalesVsForecastParameters p{nivel, year, niveles.filter(lookups)};
    // Both statements are built from the same parameters, so they cover the same level, year and
    // filter.
    openQuery(qryRepDevolucionesLocalidad, report::salesVsForecastReturnsLines(p), {}, QString());
    openQuery(qryRepLocalidad, report::salesVsForecastSalesLines(p), {}, QString());

    // Every level gets "ano". Only location levels also get "grupolocalidad", so the company and
    // division templates receive no such name.
    QList<QPair<QString, QVariant>> named{{QStringLiteral("ano"), year}};
    if (porLocalidad)
        named << qMakePair(QStringLiteral("grupolocalidad"),
                           QVariant(lookups.groupChosen() ? lookups.groupDescription() : QStringLiteral("TODAS")));
    // The format radio's index chooses between the level's two workbooks, with "Con Itbis"
    // declared first.
    const report::LevelOutput &out = niveles.output(rgtipo->itemIndex());
    // Built inline in the order template, file, data sets, named values; the data set keys repeat
    // the names the two DataSets were constructed with.
    writeSpreadsheet({out.templateName,
                      out.fileName,
                      {{QStringLiteral("qryRepLocalidad"), &qryRepLocalidad},
                       {QStringLiteral("qryRepDevolucionesLocalidad"), &qryRepDevolucionesLocalidad}},
                      named});
}

} // namespace rbi
