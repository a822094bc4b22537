/*
 * Runs the telemarketing report: organisation fields, a required date range, a note status and two
 * radio groups that narrow invoice kind and customer balance. checkParameters rejects a status
 * that is not a whole number. sqlLines maps the status text, the four organisation codes and the
 * two radio indexes onto TelemarketingParams for telemarketingLines. run opens the one-pass query
 * with the dates bound as fechainicio and fechafin and always writes the single workbook output,
 * with the rows under "qryReporte" and the range text as "fecha".
 */
#include "reports/receivables/ureportetelemercadeo.h"

#include "common/datamodulo.h"
#include "common/report/where.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "output/outputservices.h"
#include "reports/receivables/customernotessql.h"

#include <QLineEdit>

namespace rbi {

namespace {

// The note status is spliced bare: a whole number, or nothing when blank.
const QString kStatus = QStringLiteral("tipo (status de la nota)");

} // namespace

ui::WindowIdentity TFReporteTeleMercadeo::windowIdentity()
{
    // An empty parent name is given for the menu, unlike the other windows, with the item at
    // position 70.
    return ui::WindowIdentity(QStringLiteral("mniMercadeo1"), QStringLiteral("TFReporteTeleMercadeo"),
                              QStringLiteral("FReporteTeleMercadeo"), QStringLiteral("Reporte de TeleMecadeo"))
        .inMenu(QString(), 70, QStringLiteral("TeleMercadeo"))
        .writes({ui::workbook(QStringLiteral("t_telemercadeo.xls"), QStringLiteral("Reporte de telemercadeo.xls"))});
}

// With EmptyRule::Message, an empty date is answered with the given "STOP!!!" text instead of a
// default date.
TFReporteTeleMercadeo::TFReporteTeleMercadeo(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , org(this)
    , fechas(this, QStringLiteral("edittri_fechad"), QStringLiteral("edittri_fechah"),
             report::DateRangeField::EmptyRule::Message,
             QStringLiteral("STOP!!! Debe digitar una fecha de inicio y una fecha de fin"))
    , status(this, QStringLiteral("status_nota"), QStringLiteral("editdescripcion"),
             [](const QString &code) { return ValidarStatusNota(code); })
    , rgTipo(new ui::RadioGroup(QStringLiteral("Tipo Facturas"),
                                {QStringLiteral("Todas"), QStringLiteral("Credito"), QStringLiteral("Contado")}, this))
    , rgClientes(new ui::RadioGroup(
          QStringLiteral("Clientes"),
          {QStringLiteral("Todos"), QStringLiteral("Saldados"), QStringLiteral("No Saldados")}, this))
    , rgventascobros(new ui::RadioGroup(QString(), {QStringLiteral("Ventas"), QStringLiteral("Cobros")}, this))
    , qryReporte(QStringLiteral("qryReporte"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryReporte.setUniDirectional(true);
    // Both dates start empty: the user types the period (an empty one is
    // refused with the "STOP!!!" message, never run as today to today).
    fechas.setDates({}, {});
    fechas.fromEdit()->setMaximumWidth(110);
    fechas.toEdit()->setMaximumWidth(110);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setItemIndex(0);
    rgClientes->setObjectName(QStringLiteral("rgClientes"));
    rgClientes->setItemIndex(0);
    rgventascobros->setObjectName(QStringLiteral("rgventascobros"));
    rgventascobros->setItemIndex(0);

    // The three radio groups go in a second list, apart from the labelled rows.
    layoutParameters(
        {
            row(QStringLiteral("Compañía"), org.compania),
            row(QStringLiteral("División"), org.division),
            row(QStringLiteral("Grupo Localidad"), org.grupo),
            row(QStringLiteral("Localidad"), org.localidad),
            also(org),
            row(QStringLiteral("Fecha Inicio"), fechas.fromEdit()),
            row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
            also(fechas),
            row(QStringLiteral("Tipo"), status),
        },
        {rgTipo, rgClientes, rgventascobros});
}

void TFReporteTeleMercadeo::checkParameters()
{
    // The same conversion sqlLines uses, called here only for its check, so a status that is not a
    // whole number is caught before any statement is built.
    report::Where::wholeNumber(status.edit(), kStatus);
}

QStringList TFReporteTeleMercadeo::sqlLines() const
{
    using Params = report::TelemarketingParams;
    // Index 1 ("Credito") gives Credit and 2 ("Contado") gives Cash; 0 or any other value gives
    // All.
    const int tipo = rgTipo->itemIndex();
    // Index 1 ("Saldados") gives Settled and 2 ("No Saldados") gives Owing; 0 or any other value
    // gives All.
    const int clientes = rgClientes->itemIndex();
    // The status comes first, then company, division, location group and location, then the two
    // choices; rgventascobros is not read.
    return report::telemarketingLines({report::Where::wholeNumber(status.edit(), kStatus), org.compania.text(),
                                       org.division.text(), org.grupo.text(), org.localidad.text(),
                                       tipo == 1       ? Params::Invoices::Credit
                                           : tipo == 2 ? Params::Invoices::Cash
                                                       : Params::Invoices::All,
                                       clientes == 1       ? Params::Customers::Settled
                                           : clientes == 2 ? Params::Customers::Owing
                                                           : Params::Customers::All});
}

// The return value of openQuery is ignored, and the empty message argument is passed.
void TFReporteTeleMercadeo::run()
{
    // An empty result is written all the same.
    openQuery(qryReporte, sqlLines(), fechas.params(QStringLiteral("fechainicio"), QStringLiteral("fechafin")),
              QString());
    output::SpreadsheetOutput hoja;
    // Template and target name come from the window's only workbook output.
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    // The rows are handed over under the name "qryReporte", with a capital R unlike the notes
    // window.
    hoja.dataSets = {{QStringLiteral("qryReporte"), &qryReporte}};
    // "fecha" carries the two dates as the range field renders them together.
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
