/*
 * Builds the purchase-order window: organisation codes, supplier, item, a date range and a status
 * choice. run turns these into a statement through purchaseOrdersLines and opens qryReporte with
 * the dates bound as fechainicio and fechafin. It then writes the single declared workbook with
 * the range text, status caption and company heading. Dates are checked as one parameter through
 * fechas. limpiar empties the fields and then reapplies the organisation's session defaults.
 */
#include "reports/budgets/ureporteordenescompras.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "output/outputservices.h"
#include "reports/budgets/purchaseorderssql.h"

#include <QLineEdit>
#include <QRadioButton>

namespace rbi {

// One workbook only; run reads it as outputs.at(0).
ui::WindowIdentity TFReporteOrdenesCompras::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniOrdenesdeCompras1"), QStringLiteral("TFReporteOrdenesCompras"),
                              QStringLiteral("FReporteOrdenesCompras"), QStringLiteral("Reporte de Ordenes de Compras"))
        .inMenu(QStringLiteral("mniInventario1"), 20, QStringLiteral("Ordenes de Compras"))
        .writes({ui::workbook(QStringLiteral("t_ordencompra_detallado.xls"),
                              QStringLiteral("Reporte de ordenes de compras detallado.xls"))});
}

// The supplier and item validators read their own edit boxes through this when a check runs.
TFReporteOrdenesCompras::TFReporteOrdenesCompras(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , qryReporte(QStringLiteral("qryReporte"), &dm().vizEziraruvav, this)
    , organizacion(this)
    , suplidor(this, QStringLiteral("sup_codigo"), QStringLiteral("editSuplidor"),
               [this](const QString &) { return ValidarSuplidor(suplidor.edit()); })
    , articulo(this, QStringLiteral("art_codigo"), QStringLiteral("editarticulo"),
               [this](const QString &) { return ValidarProducto(articulo.edit()); })
    , fechas(this, QStringLiteral("edittri_fechad"), QStringLiteral("edittri_fechah"),
             report::DateRangeField::EmptyRule::Message,
             QStringLiteral("STOP!!! Debe digitar una fecha de inicio y una fecha de fin"))
    , rgStatus(new ui::RadioGroup(QStringLiteral("Status"),
                                  {QStringLiteral("Todas"), QStringLiteral("Recibidas"), QStringLiteral("Pendientes"),
                                   QStringLiteral("Canceladas")},
                                  this))
    , rgFormato(
          new ui::RadioGroup(QStringLiteral("Formato"), {QStringLiteral("Resumen"), QStringLiteral("Detalle")}, this))
{
    // The output reads the rows once: only the current row is kept.
    qryReporte.setUniDirectional(true);
    // Both dates start empty. Under EmptyRule::Message the range check refuses a run with the
    // given text until both are typed.
    fechas.setDates({}, {});
    // The two dates have a label each; the range is checked as one parameter.
    addParameter(fechas);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->setItemIndex(0);
    rgFormato->setObjectName(QStringLiteral("rgFormato"));
    // "Detalle" (index 1) is preselected, because the button at index 0 is hidden and disabled
    // just below.
    rgFormato->setItemIndex(1);
    // Only the detailed list exists: "Resumen" is neither offered nor choosable.
    rgFormato->button(0)->setEnabled(false);
    rgFormato->button(0)->setVisible(false);

    layoutParameters(
        {
            row(QStringLiteral("Compañía"), organizacion.compania),
            row(QStringLiteral("División"), organizacion.division),
            row(QStringLiteral("Grupo Localidad"), organizacion.grupo),
            row(QStringLiteral("Localidad"), organizacion.localidad),
            also(organizacion),
            row(QStringLiteral("Suplidor"), suplidor),
            row(QStringLiteral("Artículo"), articulo),
            row(QStringLiteral("Fecha Inicio"), fechas.fromEdit()),
            row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
        },
        {rgStatus, rgFormato});
}

TFReporteOrdenesCompras::~TFReporteOrdenesCompras() = default;

void TFReporteOrdenesCompras::limpiar()
{
    // Clears the six code fields; the format choice is left as it is.
    for (report::CodeField *field : {&organizacion.compania, &organizacion.division, &organizacion.grupo,
                                     &organizacion.localidad, &suplidor, &articulo})
        field->clear();
    fechas.setDates({}, {});
    rgStatus->setItemIndex(0);
    // Called after clearing, so the session's company and division come back at once.
    organizacion.applySessionDefaults();
}

void TFReporteOrdenesCompras::run()
{
    using Status = budget::PurchaseOrdersParams::Status;
    // Index 1 maps to Received, 2 to Pending and 3 to Cancelled; 0 or any other index means all
    // orders.
    const int estado = rgStatus->itemIndex();
    const QStringList lines = budget::purchaseOrdersLines({organizacion.compania.text(), organizacion.division.text(),
                                                           organizacion.grupo.text(), organizacion.localidad.text(),
                                                           suplidor.text(), articulo.text(),
                                                           estado == 1       ? Status::Received
                                                               : estado == 2 ? Status::Pending
                                                               : estado == 3 ? Status::Cancelled
                                                                             : Status::All});

    // The heading names the company the report was run for, not the
    // session's; looked up before the report's rows are streamed (one
    // active result per connection).
    const QString companiaReporte = organizacion.compania.isFilled()
        ? DescripcionCompania(organizacion.compania.text().trimmed())
        : QStringLiteral("TODAS");

    // An empty result is written all the same.
    openQuery(qryReporte, lines,
              {{QStringLiteral("fechainicio"), fechas.from()}, {QStringLiteral("fechafin"), fechas.to()}}, QString());

    // Template and file name come from the single declared output.
    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryReporte"), &qryReporte}};
    // "fecha" is the range text from fechas, and "status" is the caption of the chosen status
    // button.
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()},
                        {QStringLiteral("status"), rgStatus->currentText()}};
    // Appended after the list so the company heading sits beside the date and status values.
    hoja.namedValues << qMakePair(QStringLiteral("compania"), QVariant(companiaReporte));
    writeSpreadsheet(hoja);
}

} // namespace rbi
