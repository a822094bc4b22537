/*
 * Builds the "Histórico de Ventas" window around a table of four grouping levels, each pairing the
 * lookups it filters by, an order line, a sales view, a returns view and its two declared
 * workbooks. The constructor hands that table to `rggrupo` with the second level preselected and
 * lays out the year, the lookup chain and both radio groups. On run, the chosen level and the
 * lookups yield one set of parameters. The returns and then the sales statements are opened, and
 * the level's workbook for the chosen format is written with both result sets and the heading
 * values.
 */
#include "reports/sales/ureporteventaspormes.h"

#include "common/datamodulo.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "output/outputservices.h"
#include "reports/sales/saleshistorysql.h"

#include <QPushButton>

namespace rbi {

using report::LookupChain;

// The table is built on the first call and kept for the program's life, so every window shares it
// and the returned reference stays valid. A level's outputs are the declared workbooks whose
// conditions name its caption: "División", for example, picks t_ventaspormes_division.xls and its
// _sinitbis twin.
const QList<report::ReportLevel> &TFReporteVentasporMes::levelTable()
{
    // "Localidad" and "Grupo Localidad" read the same two views and filter by the same three
    // lookups; they differ only in their order line.
    static const QList<report::ReportLevel> niveles{
        {QStringLiteral("Compañía"),
         LookupChain::Company,
         QStringLiteral("order by cia_codigo"),
         {QStringLiteral("select * from viewfactura_resumen_mes_compania"),
          QStringLiteral("select * from viewdevolucion_resumen_mes_compania")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("Compañía"))},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QStringLiteral("order by cia_codigo,div_codigo"),
         {QStringLiteral("select * from viewfactura_resumen_mes_division"),
          QStringLiteral("select * from viewdevolucion_resumen_mes_division")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("División"))},
        {QStringLiteral("Localidad"),
         LookupChain::Company | LookupChain::Division | LookupChain::Group,
         QStringLiteral("order by cia_codigo,div_codigo,upper(loc_descripcion)"),
         {QStringLiteral("select * from viewfactura_resumen_mes_localidad"),
          QStringLiteral("select * from viewdevolucion_resumen_mes_localidad")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("Localidad"))},
        // Locations ordered within their group, so that the template's group
        // breaks see each group once.
        {QStringLiteral("Grupo Localidad"),
         LookupChain::Company | LookupChain::Division | LookupChain::Group,
         QStringLiteral("order by cia_codigo,glo_codigo,upper(loc_descripcion)"),
         {QStringLiteral("select * from viewfactura_resumen_mes_localidad"),
          QStringLiteral("select * from viewdevolucion_resumen_mes_localidad")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("Grupo Localidad"))},
    };
    return niveles;
}

// `rggrupo` starts at index 1, "División". The chain offers company, division and group, and each
// level's filter bits decide which of these reach the statements.
TFReporteVentasporMes::TFReporteVentasporMes(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , editano(this)
    , lookups(this, LookupChain::Company | LookupChain::Division | LookupChain::Group)
    , rggrupo(this, levelTable(), 1)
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
    // The year and the three lookups form the rows, in the order shown; the level and format radio
    // groups go beside them.
    layoutParameters({row(QStringLiteral("Año"), editano),
                      Row{QStringLiteral("Compañía"), {lookups.dblcompania}, &lookups},
                      row(QStringLiteral("División"), lookups.dbldivision),
                      row(QStringLiteral("Grupo Localidad"), lookups.dblgrupolocalidad)},
                     {rggrupo.radio(), rgtipo});
    addParameter(rggrupo);
}

TFReporteVentasporMes::~TFReporteVentasporMes() = default;

// Each workbook names its template, its output file and the radio values that select it. Each of
// the eight level and format pairs of the two radio groups matches exactly one entry.
ui::WindowIdentity TFReporteVentasporMes::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniVentasporMes1"), QStringLiteral("TFReporteVentasporMes"),
                              QStringLiteral("FReporteVentasporMes"), QStringLiteral("Histórico de Ventas"))
        .inMenu(QStringLiteral("mniFacturacin1"), 40, QStringLiteral("Histórico de Ventas"))
        .writes({ui::workbook(QStringLiteral("t_ventaspormes_compania.xls"),
                              QStringLiteral("Ventas por Compañías Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_compania_sinitbis.xls"),
                              QStringLiteral("Ventas por Compañías SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_division.xls"),
                              QStringLiteral("Ventas por Division Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_division_sinitbis.xls"),
                              QStringLiteral("Ventas por Division SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_localidad.xls"),
                              QStringLiteral("Ventas por Localidad Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_localidad_sinitbis.xls"),
                              QStringLiteral("Ventas por Localidad SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Localidad"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_grupolocalidad.xls"),
                              QStringLiteral("Ventas Grupo de Localidad Incluyendo Itbis.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventaspormes_grupolocalidad_sinitbis.xls"),
                              QStringLiteral("Ventas Grupo de Localidad SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Grupo Localidad"), QStringLiteral("rgtipo=Sin Itbis")})});
}

void TFReporteVentasporMes::limpiar()
{
    // Only the lookups: the year and both radio groups keep their values.
    lookups.reset();
}

report::SalesHistoryParameters TFReporteVentasporMes::parameters() const
{
    // The year goes in as `editano.spliced()` gives it, the same text later handed to the template
    // as "ano".
    return {rggrupo.current(), editano.spliced(), rggrupo.filter(lookups)};
}

void TFReporteVentasporMes::run()
{
    // The company level shows every division and group of the company.
    if (rggrupo.index() == 0)
        lookups.clearBelowCompany();

    // Taken once, so both statements see the same level, year and filter.
    const report::SalesHistoryParameters p = parameters();
    openQuery(qryRepDevolucionesLocalidad, report::salesHistoryLines(p, report::SalesHistorySource::Returns), {},
              QString());
    openQuery(qryRepLocalidad, report::salesHistoryLines(p, report::SalesHistorySource::Sales), {}, QString());

    const QString todas = QStringLiteral("TODAS");
    // The format radio picks the level's output by position; for each level the "Con Itbis"
    // workbook is declared before "Sin Itbis".
    const report::LevelOutput &salida = rggrupo.output(rgtipo->itemIndex());
    output::SpreadsheetOutput hoja;
    hoja.templateName = salida.templateName;
    hoja.fileName = salida.fileName;
    // The keys repeat the names the two DataSets were constructed with.
    hoja.dataSets = {{QStringLiteral("qryRepLocalidad"), &qryRepLocalidad},
                     {QStringLiteral("qryRepDevolucionesLocalidad"), &qryRepDevolucionesLocalidad}};
    // "division" needs both a level that filters by division and a chosen division, so the company
    // level prints "TODAS" there. "grupolocalidad" and "compania" only ask whether a choice was
    // made, so a group chosen at the "División" level still shows its description.
    hoja.namedValues = {
        {QStringLiteral("ano"), editano.spliced()},
        {QStringLiteral("grupolocalidad"), lookups.groupChosen() ? lookups.groupDescription() : todas},
        // The other filters, for the report's heading.
        {QStringLiteral("compania"), lookups.companyChosen() ? lookups.companyDescription() : todas},
        {QStringLiteral("division"),
         (rggrupo.current().filters & LookupChain::Division) && lookups.divisionChosen() ? lookups.divisionDescription()
                                                                                         : todas},
    };
    writeSpreadsheet(hoja);
}

} // namespace rbi
