/*
 * Builds the "Ventas por Vendedor" workbook from year, company, month, division, grouping level
 * and tax-format fields by opening one dataset and writing it into a spreadsheet template.
 * levelTable supplies the two levels (company, division), each with its lookup filters, order
 * line, source view and declared outputs; rggrupo is built from that table, so a level's position
 * in the table is also its radio index. run() turns the fields into SalesBySalespersonParameters,
 * opens qryRepLocalidad from the generated lines, picks the workbook by level and rgtipo index,
 * and passes the heading values. limpiar() resets only the lookups and the month.
 */
#include "reports/sales/urepventasporvendedor.h"

#include "common/datamodulo.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "output/outputservices.h"
#include "reports/sales/salesbysalespersonsql.h"

#include <QPushButton>

namespace rbi {

using report::LookupChain;

// Built once, on the first call, as a function-local static. Each level's outputs come from
// declaredOutputs over windowIdentity()'s workbooks and the level's own caption, which is the text
// used in the workbooks' "rggrupo=" conditions.
const QList<report::ReportLevel> &TFRepVentasporVendedor::levelTable()
{
    // The company view has no division column: the division filters the
    // division level only.
    static const QList<report::ReportLevel> niveles{
        {QStringLiteral("Compañía"),
         LookupChain::Company,
         QStringLiteral("order by f.cia_codigo"),
         {QStringLiteral(" from viewfactura_vendedor_mes_compania f")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("Compañía"))},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QStringLiteral("order by f.cia_codigo,f.div_codigo"),
         {QStringLiteral(" from viewfactura_vendedor_mes_division f")},
         report::declaredOutputs(windowIdentity().outputs, QStringLiteral("División"))},
    };
    return niveles;
}

// The 1 passed to rggrupo starts it on the second table entry, División. rggrupo takes
// levelTable() while rgtipo comes from itbisFormatGroup, and run() reads both together when it
// picks the output.
TFRepVentasporVendedor::TFRepVentasporVendedor(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , editano(this)
    , lookups(this, LookupChain::Company | LookupChain::Division)
    , cbbMes(this)
    , rggrupo(this, levelTable(), 1)
    , rgtipo(report::itbisFormatGroup(this))
    , qryRepLocalidad(QStringLiteral("qryRepLocalidad"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryRepLocalidad.setUniDirectional(true);
    // These object names are how the header and the tests refer to the two buttons.
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    // Rows in screen order. The Compañía row also carries &lookups, so that row is tied to the
    // lookup chain. The second list places the two radio groups.
    layoutParameters({row(QStringLiteral("Año"), editano),
                      Row{QStringLiteral("Compañía"), {lookups.dblcompania}, &lookups},
                      row(QStringLiteral("Mes"), cbbMes), row(QStringLiteral("División"), lookups.dbldivision)},
                     {rggrupo.radio(), rgtipo});
    addParameter(rggrupo);
}

TFRepVentasporVendedor::~TFRepVentasporVendedor() = default;

// Adds the window to the menu under mniFacturacin1 at position 60. It declares four workbooks, one
// for each pair of level and format. A company run and a division run of the same format share the
// output file name, so the later run writes over the earlier file.
ui::WindowIdentity TFRepVentasporVendedor::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniVentasporVendedor1"), QStringLiteral("TFRepVentasporVendedor"),
                              QStringLiteral("FRepVentasporVendedor"), QStringLiteral("Reporte de Ventas por Vendedor"))
        .inMenu(QStringLiteral("mniFacturacin1"), 60, QStringLiteral("Ventas por Vendedor"))
        .writes({ui::workbook(QStringLiteral("t_ventas_vendedor_compania.xls"),
                              QStringLiteral("Ventas por Vendedor CON Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_vendedor_compania_sinitbis.xls"),
                              QStringLiteral("Ventas por Vendedor SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=Compañía"), QStringLiteral("rgtipo=Sin Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_vendedor_division.xls"),
                              QStringLiteral("Ventas por Vendedor CON Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_ventas_vendedor_division_sinitbis.xls"),
                              QStringLiteral("Ventas por Vendedor SIN Itbis.xls"),
                              {QStringLiteral("rggrupo=División"), QStringLiteral("rgtipo=Sin Itbis")})});
}

void TFRepVentasporVendedor::limpiar()
{
    // The year and both radio groups keep their values.
    lookups.reset();
    cbbMes.reset();
}

report::SalesBySalespersonParameters TFRepVentasporVendedor::parameters() const
{
    // The fields in the order the statement builder takes them. rggrupo.filter(lookups) applies
    // only the lookups that the current level filters by.
    return {rggrupo.current(), editano.spliced(), cbbMes.name(), rggrupo.filter(lookups)};
}

void TFRepVentasporVendedor::run()
{
    // The dataset is opened with no bound values.
    openQuery(qryRepLocalidad, report::salesBySalespersonLines(parameters()), {}, QString());

    const QString todas = QStringLiteral("TODAS");
    // The level chooses its output list and rgtipo's index chooses within it: with División and
    // "Sin Itbis" (index 1), this picks t_ventas_vendedor_division_sinitbis.xls.
    const report::LevelOutput &salida = rggrupo.output(rgtipo->itemIndex());
    output::SpreadsheetOutput hoja;
    hoja.templateName = salida.templateName;
    hoja.fileName = salida.fileName;
    hoja.dataSets = {{QStringLiteral("qryRepLocalidad"), &qryRepLocalidad}};
    // The division heading shows a description only when the current level filters by division and
    // a division is chosen. At the company level it reads "TODAS" even if a division was picked.
    hoja.namedValues = {
        {QStringLiteral("ano"), editano.spliced()},
        {QStringLiteral("mes"), cbbMes.name()},
        // The other filters, for the report's heading.
        {QStringLiteral("compania"), lookups.companyChosen() ? lookups.companyDescription() : todas},
        {QStringLiteral("division"),
         (rggrupo.current().filters & LookupChain::Division) && lookups.divisionChosen() ? lookups.divisionDescription()
                                                                                         : todas},
    };
    // Runs after the dataset is open, so the template reads the rows through the name
    // "qryRepLocalidad".
    writeSpreadsheet(hoja);
}

} // namespace rbi
