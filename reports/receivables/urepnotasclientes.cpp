/*
 * Runs the customer notes report: code fields for company, customer, collector and note status, a
 * free user code, a date range and a three-way open/closed group. checkParameters rejects a status
 * that is not a whole number before the run. sqlLines hands the chosen values to
 * customerNotesLines, mapping the radio index to a state. run opens the one-pass query with the
 * two dates bound as fechad and fechah, then writes the single workbook output, passing the rows
 * as "qryreporte" and the range text as "fecha".
 */
#include "reports/receivables/urepnotasclientes.h"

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
const QString kStatus = QStringLiteral("status de la nota");

} // namespace

ui::WindowIdentity TFRepNotasClientes::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniNotasdeClientes1"), QStringLiteral("TFRepNotasClientes"),
                              QStringLiteral("FRepNotasClientes"), QStringLiteral("Reporte Notas por Clientes"))
        .inMenu(QStringLiteral("mniCuentasporCobrar1"), 30, QStringLiteral("Notas de Clientes"))
        .writes(
            {ui::workbook(QStringLiteral("t_notas_clientes.xls"), QStringLiteral("Reporte de notas de clientes.xls"))});
}

TFRepNotasClientes::TFRepNotasClientes(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"),
               [](const QString &code) { return DescripcionCompania(code); })
    , cliente(this, QStringLiteral("clt_codigo"), QStringLiteral("editcliente"),
              [](const QString &code) { return ValidarCliente(code); })
    , cobrador(this, QStringLiteral("cob_codigo"), QStringLiteral("editcobrador"),
               [](const QString &code) { return ValidarCobrador(code); })
    , status(this, QStringLiteral("status_nota"), QStringLiteral("editStatus"),
             [](const QString &code) { return ValidarStatusNota(code); })
    , editusr_codigo(new QLineEdit(this))
    , fechas(this, QStringLiteral("editFechad"), QStringLiteral("editfechah"))
    , rgEstado(new ui::RadioGroup(QStringLiteral("Estado"),
                                  {QStringLiteral("Activas"), QStringLiteral("Cerradas"), QStringLiteral("Todas")},
                                  this))
    , qryreporte(QStringLiteral("qryreporte"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryreporte.setUniDirectional(true);
    editusr_codigo->setObjectName(QStringLiteral("editusr_codigo"));
    editusr_codigo->setMaximumWidth(120);
    ui::setSearchMarker(editusr_codigo);
    fechas.fromEdit()->setMaximumWidth(110);
    fechas.toEdit()->setMaximumWidth(110);
    fechas.setResetOnActivate(true);
    rgEstado->setObjectName(QStringLiteral("rgEstado"));
    // The row's label names the group: its frame says it once, not twice.
    rgEstado->setTitle(QString());
    // Three columns put "Activas", "Cerradas" and "Todas" on one line.
    rgEstado->setColumns(3);
    // Index 2 is "Todas", so by default sqlLines passes State::All and the open/closed state
    // restricts nothing.
    rgEstado->setItemIndex(2);

    layoutParameters({
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Cliente"), cliente),
        row(QStringLiteral("Cobrador"), cobrador),
        row(QStringLiteral("Status"), status),
        row(QStringLiteral("Usuario"), editusr_codigo),
        row(QStringLiteral("Fecha de Inicio"), fechas.fromEdit()),
        row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
        also(fechas),
        row(QStringLiteral("Estado"), rgEstado),
    });
}

void TFRepNotasClientes::limpiar()
{
    LimpiarCampos(this);
    // The text fields are cleared first, then the base window resets the remaining parameters.
    resetParameters();
}

void TFRepNotasClientes::onActivate()
{
    // Every activation starts from empty fields and today's dates.
    LimpiarCampos(this);
    // The fields are cleared before the base window's own activation work runs.
    report::ReportWindow::onActivate();
}

void TFRepNotasClientes::checkParameters()
{
    // The same conversion sqlLines uses, called here only for its check, so a status such as "12"
    // passes and text that is not a whole number is caught before any statement is built.
    report::Where::wholeNumber(status.edit(), kStatus);
}

QStringList TFRepNotasClientes::sqlLines() const
{
    using State = report::CustomerNotesParams::State;
    // Index 0 ("Activas") gives State::Open and 1 ("Cerradas") gives State::Closed; any other
    // index, 2 included, gives State::All.
    const int estado = rgEstado->itemIndex();
    // The values go in as company, customer, user, status and state; the collector field is not
    // passed.
    return report::customerNotesLines({compania.text(), cliente.text(), editusr_codigo->text(),
                                       report::Where::wholeNumber(status.edit(), kStatus),
                                       estado == 0       ? State::Open
                                           : estado == 1 ? State::Closed
                                                         : State::All});
}

void TFRepNotasClientes::run()
{
    // Unlike the telemarketing window, no message argument is given here; when openQuery returns
    // false no workbook is written.
    if (!openQuery(qryreporte, sqlLines(), fechas.params(QStringLiteral("fechad"), QStringLiteral("fechah"))))
        return;
    output::SpreadsheetOutput hoja;
    // Template and target name both come from the window's only workbook output.
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    // The rows are handed over under the name "qryreporte".
    hoja.dataSets = {{QStringLiteral("qryreporte"), &qryreporte}};
    // "fecha" carries the two dates as the range field renders them together.
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()}};
    writeSpreadsheet(hoja);
}

} // namespace rbi
