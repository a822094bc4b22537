/*
 * Defines the receivables aging window across companies on top of AgingReportWindow, which
 * supplies the company, locations, status, currency and cut-off date fields. This window adds
 * customer, collector and customer group. GetDetalle and GetResumen each open qrydatos on their
 * statement with the cut-off date parameters. Each stops after a message when nothing is found;
 * otherwise it passes output 0 or 1 of the identity to escribirHoja. The two workbooks are
 * declared for rgTipo "Detallado" and "Resumido" respectively.
 */
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"

#include "common/datamodulo.h"
#include "common/report/cutoffdatefield.h"
#include "common/report/locationmemo.h"
#include "common/validadores.h"
#include "output/outputservices.h"

#include <QLineEdit>

namespace rbi {

ui::WindowIdentity TFRepAntiguedadSaldosMultiCompanias::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniAntiguedaddeSaldos1"),
                              QStringLiteral("TFRepAntiguedadSaldosMultiCompanias"),
                              QStringLiteral("FRepAntiguedadSaldosMultiCompanias"),
                              QStringLiteral("Antiguedad de Saldo Cuentas por Cobrar"))
        .inMenu(QStringLiteral("mniCuentasporCobrar1"), 10, QStringLiteral("Antiguedad de Saldos Clientes"))
        .writes(
            {ui::workbook(QStringLiteral("t_antiguedad_saldos_cxc_detalle.xlsx"),
                          QStringLiteral("antiguedad_saldos_cxc_detalle.xlsx"), {QStringLiteral("rgTipo=Detallado")}),
             ui::workbook(QStringLiteral("t_antiguedad_saldos_cxc_resumen.xlsx"),
                          QStringLiteral("antiguedad_saldos_cxc_resumen.xlsx"), {QStringLiteral("rgTipo=Resumido")})});
}

TFRepAntiguedadSaldosMultiCompanias::TFRepAntiguedadSaldosMultiCompanias(QWidget *parent)
    : report::AgingReportWindow(windowIdentity(), parent)
    , cliente(this, QStringLiteral("clt_codigo"), QStringLiteral("editcliente"),
              [](const QString &code) { return ValidarCliente(code); })
    , cobrador(this, QStringLiteral("cob_codigo"), QStringLiteral("editcobrador"),
               [](const QString &code) { return ValidarCobrador(code); })
    , grupo(this, QStringLiteral("cgr_codigo"), QStringLiteral("editgrupo"),
            [](const QString &code) { return ValidarGrupoCliente(code); })
    , qrydatos(QStringLiteral("qrydatos"), &dm().vizEziraruvav, this)
{
    // The result only streams into the spreadsheet: keep one row in memory.
    qrydatos.setUniDirectional(true);

    // The fields not created in this constructor (compania, mmoLocalidad, status, moneda,
    // editcxc_fecha_corte) come from AgingReportWindow and are laid out here in one list with the
    // three added ones.
    layoutParameters({
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Localidad"), *mmoLocalidad),
        row(QStringLiteral("Status"), status),
        row(QStringLiteral("Cliente"), cliente),
        row(QStringLiteral("Cobrador"), cobrador),
        row(QStringLiteral("Moneda"), moneda),
        row(QStringLiteral("Grupo"), grupo),
        row(QStringLiteral("Fecha"), *editcxc_fecha_corte),
    });
}

TFRepAntiguedadSaldosMultiCompanias::~TFRepAntiguedadSaldosMultiCompanias() = default;

void TFRepAntiguedadSaldosMultiCompanias::limpiar()
{
    // The base clears its own fields first; cliente is a member of this class only, so it is
    // emptied here.
    report::AgingReportWindow::limpiar();
    cliente.clear();
}

report::ReceivablesAgingParams TFRepAntiguedadSaldosMultiCompanias::params() const
{
    // This is positional initialisation, so the order must follow ReceivablesAgingParams: the
    // group text comes before the collector, as customerGroup precedes collector in the struct.
    return {compania.text(), mmoLocalidad->codes(), cliente.text(),  moneda.text(),
            grupo.text(),    cobrador.text(),       ordenPorNombre()};
}

void TFRepAntiguedadSaldosMultiCompanias::GetDetalle()
{
    // The detail's sort depends on ordenPorNombre(), carried as params().byName; the summary
    // statement does not use it.
    if (!openQuery(qrydatos, report::receivablesAgingDetailLines(params()), editcxc_fecha_corte->params(),
                   QStringLiteral("No se encontraron registros:1")))
        return;
    // The index must match the order in windowIdentity(): 0 is the detail workbook, 1, used by
    // GetResumen, the summary.
    escribirHoja(identity().outputs.at(0).templateName, identity().outputs.at(0).fileName);
}

void TFRepAntiguedadSaldosMultiCompanias::GetResumen()
{
    if (!openQuery(qrydatos, report::receivablesAgingSummaryLines(params()), editcxc_fecha_corte->params(),
                   QStringLiteral("No se encontraron registros: resumen")))
        return;
    escribirHoja(identity().outputs.at(1).templateName, identity().outputs.at(1).fileName);
}

void TFRepAntiguedadSaldosMultiCompanias::escribirHoja(const QString &plantilla, const QString &archivo)
{
    output::SpreadsheetOutput hoja;
    hoja.templateName = plantilla;
    hoja.fileName = archivo;
    hoja.dataSets = {{QStringLiteral("qrydatos"), &qrydatos}};
    // "fechadecorte" is the cut-off date as typed in its field.
    hoja.namedValues = {{QStringLiteral("fechadecorte"), editcxc_fecha_corte->text()}};
    // The sheet groups by currency, then company: amounts of different
    // currencies are never added, each currency gets its own general total.
    hoja.leadingColumns = {{QStringLiteral("qrydatos"), QStringLiteral("mon_codigo")}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
