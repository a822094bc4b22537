/*
 * Builds the employee transactions summary window: code fields for transaction, payroll type,
 * employee and company, a date range, a location memo and a hidden export grid bound to
 * qryTransacciones. run() gathers the fields into EmployeeTransactionsParameters and opens the
 * data set on employeeTransactionsLines() with the date bindings. When rows come back, it hands
 * the grid to exportGrid under the identity's only output name and shows the resulting path.
 * onActivate adds a warning when the session has no company.
 */
#include "reports/ledger/urepresumentransaccionesempleados.h"

#include "common/datamodulo.h"
#include "common/report/locationmemo.h"
#include "common/session.h"
#include "common/validadores.h"
#include "data/messages.h"
#include "output/gridexport.h"
#include "reports/ledger/employeetransactionssql.h"

#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>

namespace rbi {

namespace {

// The exported columns, in order.
QVector<data::GridColumn> columnasExportadas()
{
    // Field name and header of each exported column; the file's columns follow this order.
    return {
        {QStringLiteral("emp_codigo"), QStringLiteral("CODIGO EMPLEADO")},
        {QStringLiteral("nombre_completo"), QStringLiteral("NOMBRE")},
        {QStringLiteral("emp_cedula"), QStringLiteral("CEDULA")},
        {QStringLiteral("emp_fecha_ingreso"), QStringLiteral("FECHA INGRESO")},
        {QStringLiteral("emp_fecha_salida"), QStringLiteral("FECHA SALIDA")},
        {QStringLiteral("pos_descripcion"), QStringLiteral("CARGO")},
        {QStringLiteral("loc_descripcion"), QStringLiteral("SUCURSAL")},
        {QStringLiteral("loc_codigo"), QStringLiteral("No. LOCALIDAD")},
        {QStringLiteral("cia_descripcion"), QStringLiteral("EMPRESA")},
        {QStringLiteral("ttr_descripcion"), QStringLiteral("TIPO TRANSACCION")},
        {QStringLiteral("nom_monto"), QStringLiteral("MONTO")},
    };
}

} // namespace

ui::WindowIdentity TfrepResumenTransaccionesEmpleados::windowIdentity()
{
    // A single output is declared, which run() reads as outputs.at(0).
    return ui::WindowIdentity(QStringLiteral("mniResumenTransaccionesporEmpleados1"),
                              QStringLiteral("TfrepResumenTransaccionesEmpleados"),
                              QStringLiteral("frepResumenTransaccionesEmpleados"),
                              QStringLiteral("Resumen de Transacciones por Empleados"))
        .inMenu(QStringLiteral("mniNmina1"), 10, QStringLiteral("Resumen Transacciones por Empleados"))
        .writes({ui::gridExport(QStringLiteral("resumentransaccionesempleados.xls"))});
}

// Each code field carries its own check: the lambdas pass the typed code to the matching
// validator, and the company uses companyCheck().
TfrepResumenTransaccionesEmpleados::TfrepResumenTransaccionesEmpleados(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , transaccion(this, QStringLiteral("ttr_codigo"), QStringLiteral("edittransaccion"),
                  [](const QString &code) { return ValidarTipoTransaccion(code); })
    , tipoNomina(this, QStringLiteral("tno_codigo"), QStringLiteral("editTipoNomina"),
                 [](const QString &code) { return ValidarTipoNomina(code); })
    , fechas(this, QStringLiteral("editnom_fecha_inicio"), QStringLiteral("editnom_fecha_fin"))
    , empleado(this, QStringLiteral("emp_codigo"), QStringLiteral("editempleado"),
               [](const QString &code) { return ValidarEmpleado(code); })
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), report::companyCheck())
    , memoLocalidad(new report::LocationMemo(this))
    , qryTransacciones(QStringLiteral("qryTransacciones"), &dm().puntoventa, this)
    , dbg1(new output::ExportGrid(this))
{
    // The output reads the rows once: only the current row is kept.
    qryTransacciones.setUniDirectional(true);
    fechas.setEmptyMessages(QStringLiteral("Debe especificar una fecha de inicio."),
                            QStringLiteral("Debe especificar una fecha de fin."));
    fechas.setDates({}, {});
    memoLocalidad->setObjectName(QStringLiteral("memoLocalidad"));
    // Room for four lines plus 12 pixels of frame, e.g. a line spacing of 16 gives 76 pixels.
    memoLocalidad->setFixedHeight(QFontMetrics(memoLocalidad->font()).lineSpacing() * 4 + 12);

    // The grid is never shown: it only exports the result.
    dbg1->setObjectName(QStringLiteral("dbg1"));
    // The grid shows only these columns of the data set, so a column the query returns but this
    // list omits is left out of the file.
    dbg1->setDataSet(&qryTransacciones, columnasExportadas());
    dbg1->hide();

    layoutParameters({
        row(QStringLiteral("Transaccion"), transaccion),
        row(QStringLiteral("Nomina"), tipoNomina),
        row(QStringLiteral("Fecha Inicio"), fechas.fromEdit()),
        row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
        also(fechas),
        row(QStringLiteral("Empleado"), empleado),
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Localidad"), memoLocalidad),
    });
}

TfrepResumenTransaccionesEmpleados::~TfrepResumenTransaccionesEmpleados() = default;

// The base handler runs first; the check only shows a message and does not stop activation.
void TfrepResumenTransaccionesEmpleados::onActivate()
{
    report::ReportWindow::onActivate();
    if (session().CompaniaActual.trimmed().isEmpty())
        showMessage(QStringLiteral("No ha seleccionado ninguna compañía. Por favor verifique."));
}

void TfrepResumenTransaccionesEmpleados::run()
{
    // Braced initialisation fills the struct in its declaration order (company, locations, payroll
    // type, employee, transaction), so reordering its fields would mix the codes.
    const report::EmployeeTransactionsParameters p{compania.text(), memoLocalidad->codes(), tipoNomina.text(),
                                                   empleado.text(), transaccion.text()};
    // With no rows the given message is shown and nothing is exported.
    if (!openQuery(qryTransacciones, report::employeeTransactionsLines(p),
                   report::employeeTransactionsBindings(fechas.from(), fechas.to()),
                   QStringLiteral("No se encontraron registros. Por favor verifique.")))
        return;

    // A failed export raises an error and the success message is not shown.
    const QString path = exportGrid(*dbg1, identity().outputs.at(0).fileName);
    showMessage(QStringLiteral("Archivo generado satisfactoriamente en ") + QDir::toNativeSeparators(path));
}

} // namespace rbi
