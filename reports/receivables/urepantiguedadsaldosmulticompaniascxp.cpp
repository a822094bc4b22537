/*
 * Builds the payables aging window out of two one-pass queries on the same connection, each
 * feeding its own hidden export grid with the column set of its shape. GetDetalle and GetResumen
 * follow the same path: params() turns the fields into statement parameters, the statement builder
 * in payablesagingsql.h gives the lines, openQuery runs them with the cut-off date's bindings, and
 * on success the matching grid writes the file. Each method finds its file name by position in the
 * identity's outputs, so the order of the two gridExport entries in windowIdentity must match:
 * detailed first, summary second.
 */
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"

#include "common/datamodulo.h"
#include "common/report/cutoffdatefield.h"
#include "output/gridexport.h"

namespace rbi {

namespace {

// The exported columns: every shape shows the supplier and the buckets; the
// detailed one also the document. The currency closes every row: a supplier
// with documents in pesos and in dollars has one row per currency, and the
// amounts of a row are in the currency named beside them.
QVector<data::GridColumn> columnasExportadas(bool detallado)
{
    // These seven leading columns are shared by both shapes and identify the company, location,
    // supplier type and supplier of the row.
    QVector<data::GridColumn> columns{
        {QStringLiteral("cia_descripcion"), QStringLiteral("COMPANIA")},
        {QStringLiteral("loc_codigo"), QStringLiteral("CODIGO LOCALIDAD")},
        {QStringLiteral("loc_descripcion"), QStringLiteral("LOCALIDAD")},
        {QStringLiteral("tsu_codigo"), QStringLiteral("CODIGO TIPO SUPLIDOR")},
        {QStringLiteral("tsu_descripcion"), QStringLiteral("TIPO SUPLIDOR")},
        {QStringLiteral("sup_codigo"), QStringLiteral("CODIGO SUPLIDOR")},
        {QStringLiteral("sup_nombre"), QStringLiteral("NOMBRE SUPLIDOR")},
    };
    // Only the detailed shape adds the document's type, number, promissory note and its two dates,
    // so they sit between the supplier and the buckets.
    if (detallado) {
        columns << data::GridColumn{QStringLiteral("tdo_codigo"), QStringLiteral("TIPO DOCMTO")}
                << data::GridColumn{QStringLiteral("cxp_codigo"), QStringLiteral("DOCMTO")}
                << data::GridColumn{QStringLiteral("pagcodigo"), QStringLiteral("PAGARE")}
                << data::GridColumn{QStringLiteral("cxp_fecha"), QStringLiteral("FECHA")}
                << data::GridColumn{QStringLiteral("cxp_fecha_vence"), QStringLiteral("FECHA VENCE")};
    }
    // The six buckets, the balance and the currency close every row: the summary gets 7 + 8 = 15
    // columns and the detailed shape 7 + 5 + 8 = 20.
    columns << data::GridColumn{QStringLiteral("novencido"), QStringLiteral("NO VENCIDO")}
            << data::GridColumn{QStringLiteral("d0130"), QStringLiteral("01-30 DIAS")}
            << data::GridColumn{QStringLiteral("d3160"), QStringLiteral("31-60 DIAS")}
            << data::GridColumn{QStringLiteral("d6190"), QStringLiteral("61-90 DIAS")}
            << data::GridColumn{QStringLiteral("d91120"), QStringLiteral("91-120 DIAS")}
            << data::GridColumn{QStringLiteral("d121mas"), QStringLiteral("MAS 121 DIAS")}
            << data::GridColumn{QStringLiteral("cxp_balance"), QStringLiteral("BALANCE")}
            << data::GridColumn{QStringLiteral("mon_codigo"), QStringLiteral("MONEDA")};
    return columns;
}

} // namespace

ui::WindowIdentity TFRepAntiguedadSaldosMultiCompaniasCXP::windowIdentity()
{
    // The two exports are tagged with the "Tipo Reporte" choice they belong to; GetDetalle reads
    // entry 0 and GetResumen entry 1, so swapping them would write each shape under the other's
    // name.
    return ui::WindowIdentity(QStringLiteral("mniAntiguedaddeSaldosSuplidores1"),
                              QStringLiteral("TFRepAntiguedadSaldosMultiCompaniasCXP"),
                              QStringLiteral("FRepAntiguedadSaldosMultiCompaniasCXP"),
                              QStringLiteral("Antiguedad de Saldo Cuentas por Pagar"))
        .inMenu(QStringLiteral("mniCuentasporPagar1"), 10, QStringLiteral("Antiguedad de Saldos Suplidores"))
        .writes({ui::gridExport(QStringLiteral("AntiguedadDetalleCXP.xlsx"), {QStringLiteral("rgTipo=Detallado")}),
                 ui::gridExport(QStringLiteral("AntiguedadResumenCXP.xlsx"), {QStringLiteral("rgTipo=Resumido")})});
}

TFRepAntiguedadSaldosMultiCompaniasCXP::TFRepAntiguedadSaldosMultiCompaniasCXP(QWidget *parent)
    : report::AgingReportWindow(windowIdentity(), parent)
    , qryDetalle(QStringLiteral("qryDetalle"), &dm().vizEziraruvav, this)
    , qryresumen(QStringLiteral("qryresumen"), &dm().vizEziraruvav, this)
    , dbgDetalle(new output::ExportGrid(this))
    , dbgResumen(new output::ExportGrid(this))
{

    // The grids are never shown: they only export the results, which stream
    // from the query to the file without being kept.
    qryDetalle.setUniDirectional(true);
    qryresumen.setUniDirectional(true);
    dbgDetalle->setObjectName(QStringLiteral("dbgDetalle"));
    // Each grid is tied to its own query and column list: the detailed one gets the document
    // columns, the summary one does not.
    dbgDetalle->setDataSet(&qryDetalle, columnasExportadas(true));
    dbgDetalle->hide();
    dbgResumen->setObjectName(QStringLiteral("dbgResumen"));
    dbgResumen->setDataSet(&qryresumen, columnasExportadas(false));
    dbgResumen->hide();

    layoutParameters({
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Localidad"), *mmoLocalidad),
        row(QStringLiteral("Status"), status),
        row(QStringLiteral("Moneda"), moneda),
        row(QStringLiteral("Fecha"), *editcxc_fecha_corte),
    });
}

TFRepAntiguedadSaldosMultiCompaniasCXP::~TFRepAntiguedadSaldosMultiCompaniasCXP() = default;

// The order is company, location codes from the memo, currency and whether to order by name;
// "Status" is not among them.
report::PayablesAgingParams TFRepAntiguedadSaldosMultiCompaniasCXP::params() const
{
    return {compania.text(), mmoLocalidad->codes(), moneda.text(), ordenPorNombre()};
}

void TFRepAntiguedadSaldosMultiCompaniasCXP::GetDetalle()
{
    // When openQuery returns false nothing is exported and no file is written.
    if (!openQuery(qryDetalle, report::payablesAgingDetailLines(params()), editcxc_fecha_corte->params(),
                   QStringLiteral("No se encontraron registros:1")))
        return;
    // Entry 0 of the outputs is AntiguedadDetalleCXP.xlsx.
    exportGrid(*dbgDetalle, identity().outputs.at(0).fileName);
}

void TFRepAntiguedadSaldosMultiCompaniasCXP::GetResumen()
{
    // Same path as GetDetalle, with the summary statement and its own no-rows message.
    if (!openQuery(qryresumen, report::payablesAgingSummaryLines(params()), editcxc_fecha_corte->params(),
                   QStringLiteral("No se encontraron registros: resumen")))
        return;
    // Entry 1 of the outputs is AntiguedadResumenCXP.xlsx.
    exportGrid(*dbgResumen, identity().outputs.at(1).fileName);
}

} // namespace rbi
