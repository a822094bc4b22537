/*
 * Defines the collections aging window. It declares four outputs, lays out the company, division
 * and location chain with the other fields, and on run either fills a workbook from qryDatos or
 * prints the band report over qryTransacciones. Both paths take params(), bind the dates as dfecha
 * and hfecha, and stop after showing a message when the query returns nothing. Outputs 0 and 1 of
 * the identity are the detail and summary workbooks that exportExcel picks from.
 */
#include "reports/receivables/urepantiguedaddeloscobros.h"

#include "common/datamodulo.h"
#include "common/mayusculas.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"

#include <QCheckBox>
#include <QLineEdit>

namespace rbi {

ui::WindowIdentity TFRepAntiguedaddeloscobros::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniAntiguedaddelosCobros1"), QStringLiteral("TFRepAntiguedaddeloscobros"),
                              QStringLiteral("FRepAntiguedaddeloscobros"), QStringLiteral("Antiguedad de los Cobros"))
        .inMenu(QStringLiteral("mniIngresos1"), 20, QStringLiteral("Antiguedad de los Cobros"))
        .writes({ui::workbook(QStringLiteral("t_antiguedad_cobros_detalle.xls"),
                              QStringLiteral("antiguedad de los cobros detallado.xls"),
                              {QStringLiteral("rgtipo=Detallado"), QStringLiteral("cbExcel=S")}),
                 ui::workbook(QStringLiteral("t_antiguedad_cobros_resumido.xls"),
                              QStringLiteral("antiguedad de los cobros resumido.xls"),
                              {QStringLiteral("rgtipo=Resumido"), QStringLiteral("cbExcel=S")}),
                 ui::bandReport({QStringLiteral("rgtipo=Resumido"), QStringLiteral("cbExcel=N")}),
                 ui::bandReport({QStringLiteral("rgtipo=Detallado"), QStringLiteral("cbExcel=N")})});
}

TFRepAntiguedaddeloscobros::TFRepAntiguedaddeloscobros(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , chain(this, report::LookupChain::Company | report::LookupChain::Division | report::LookupChain::Location)
    , cobrador(this, QStringLiteral("cob_codigo"), QStringLiteral("editcobrador"),
               [](const QString &code) { return ValidarCobrador(code); })
    , moneda(this, QStringLiteral("mon_codigo"), QStringLiteral("editmoneda"),
             [](const QString &code) { return ValidarMoneda(code); })
    , documento(this, QStringLiteral("tdo_codigo"), QStringLiteral("editDocumento"),
                [this](const QString &) { return ValidarTipoDocumento(documento.edit()); })
    , fechas(this, QStringLiteral("editcxc_fechad"), QStringLiteral("editcxc_fechah"))
    , rgtipo(
          new ui::RadioGroup(QStringLiteral("Tipo"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")}, this))
    , cbExcel(new QCheckBox(QStringLiteral("Exportar a Excel"), this))
    , qryTransacciones(QStringLiteral("qryTransacciones"), &dm().vizEziraruvav, this)
    , qryDatos(QStringLiteral("qryDatos"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryTransacciones.setUniDirectional(true);
    qryDatos.setUniDirectional(true);
    convertirAMayusculas(documento.edit());
    fechas.fromEdit()->setMaximumWidth(110);
    fechas.toEdit()->setMaximumWidth(110);
    fechas.setDates({}, {});
    rgtipo->setObjectName(QStringLiteral("rgtipo"));
    rgtipo->setColumns(2);
    // Index 0 is "Resumido". Together with the box checked below, the window starts set to the
    // summary workbook.
    rgtipo->setItemIndex(0);
    cbExcel->setObjectName(QStringLiteral("cbExcel"));
    cbExcel->setChecked(true);

    layoutParameters(
        {
            row(QStringLiteral("Compañía"), chain.dblcompania),
            row(QStringLiteral("División"), chain.dbldivision),
            row(QStringLiteral("Localidad"), chain.dbllocalidades),
            also(chain),
            row(QStringLiteral("Cobrador"), cobrador),
            row(QStringLiteral("Moneda"), moneda),
            row(QStringLiteral("Tipo Documento"), documento),
            row(QStringLiteral("Desde Fecha"), fechas.fromEdit()),
            row(QStringLiteral("Hasta Fecha"), fechas.toEdit()),
            also(fechas),
        },
        {rgtipo, cbExcel});

    // The bands read qryTransacciones, the dataset imprimirReporte opens. ppReport1 only points at
    // the report the bands own through the unique_ptr, so it lives as long as bands.
    bands = std::make_unique<report::CollectionsAgingBands>(this, &qryTransacciones);
    ppReport1 = bands->report();
}

TFRepAntiguedaddeloscobros::~TFRepAntiguedaddeloscobros() = default;

bool TFRepAntiguedaddeloscobros::detallado() const
{
    // The items are "Resumido" then "Detallado", so index 1 means the detailed report.
    return rgtipo->itemIndex() == 1;
}

report::CollectionsAgingParams TFRepAntiguedaddeloscobros::params() const
{
    // This is positional initialisation, so the order must follow CollectionsAgingParams's
    // members. The collector goes in twice: as its code and as the text of its description field.
    return {chain.company(),  chain.division(), chain.location(),
            documento.text(), cobrador.text(),  cobrador.description()->text(),
            moneda.text(),    detallado()};
}

void TFRepAntiguedaddeloscobros::run()
{
    // The box alone picks the path; the Tipo radio is read later, inside each path, through
    // detallado().
    if (cbExcel->isChecked())
        exportExcel();
    else
        imprimirReporte();
}

void TFRepAntiguedaddeloscobros::exportExcel()
{
    if (!openQuery(qryDatos, report::collectionsAgingSheetLines(params()),
                   fechas.params(QStringLiteral("dfecha"), QStringLiteral("hfecha")),
                   QStringLiteral("No hay registros con el criterio especificado.")))
        return;
    output::SpreadsheetOutput hoja;
    // Detailed writes output 0 (t_antiguedad_cobros_detalle), summarised writes output 1
    // (t_antiguedad_cobros_resumido).
    if (detallado()) {
        hoja.templateName = identity().outputs.at(0).templateName;
        hoja.fileName = identity().outputs.at(0).fileName;
    } else {
        hoja.templateName = identity().outputs.at(1).templateName;
        hoja.fileName = identity().outputs.at(1).fileName;
    }
    hoja.dataSets = {{QStringLiteral("qryDatos"), &qryDatos}};
    // The two named values are the dates exactly as typed in the edits.
    hoja.namedValues = {{QStringLiteral("fechainicio"), fechas.fromEdit()->text()},
                        {QStringLiteral("fechafin"), fechas.toEdit()->text()}};
    // The sheets group by currency above company: the rows of each currency
    // are written together, under their own general total.
    hoja.leadingColumns = {{QStringLiteral("qryDatos"), QStringLiteral("mon_codigo")}};
    writeSpreadsheet(hoja);
}

void TFRepAntiguedaddeloscobros::imprimirReporte()
{
    // Taking params() once keeps the statement, the detail flag and the filter text given to the
    // bands in step.
    const report::CollectionsAgingParams p = params();
    if (!openQuery(qryTransacciones, report::collectionsAgingBandLines(p),
                   fechas.params(QStringLiteral("dfecha"), QStringLiteral("hfecha")),
                   QStringLiteral("No se encontraron registros:1")))
        return;
    // prepare receives whether to show the receipt lines, the range in sentence wording and the
    // filter description, and it must run before printBand so the report prints with them.
    bands->prepare(p.detailed, fechas.rangeText(report::DateRangeField::RangeWording::Sentence),
                   report::collectionsAgingFilters(p));
    printBand(*ppReport1);
}

} // namespace rbi
