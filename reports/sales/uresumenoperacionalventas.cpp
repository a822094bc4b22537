/*
 * Prints a one-page band summary of the session company's sales, returns, net results, collections
 * and refunded initials between two dates. The constructor lays out the fields, builds the report
 * with layoutOperationalSummary and hooks three before-print handlers onto group pgrp1 and the
 * summary band. run() resets the accumulators, fills the filter memo, sums sales and returns over
 * every kind, reads two single totals through qryUtility and then prints. While the report prints,
 * each group header reopens qryDevoluciones for its own sale kind and the matching footer reads
 * that row, so the header must run before the footer of the same group. run() must finish its sums
 * before printing replaces the rows of qryDevoluciones.
 */
#include "reports/sales/uresumenoperacionalventas.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "common/validadores.h"
#include "data/messages.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"
#include "reports/sales/operationalsummarybands.h"

#include <QLineEdit>
#include <QPushButton>

namespace rbi {

namespace {

double numero(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// a / b * 100, or 0 when b is 0.
double porciento(double a, double b)
{
    // For example, porciento(25, 200) is 12.5. A zero base gives 0 rather than a division by zero.
    return b == 0 ? 0.0 : a / b * 100;
}

} // namespace

// Adds the window to the menu under mniFacturacin1 at position 30 and declares a band report as
// its output.
ui::WindowIdentity TFResumenOperacionalVentas::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniResumenOperacionalVentas1"),
                              QStringLiteral("TFResumenOperacionalVentas"), QStringLiteral("FResumenOperacionalVentas"),
                              QStringLiteral("Resumen Operacional de Ventas"))
        .inMenu(QStringLiteral("mniFacturacin1"), 30, QStringLiteral("Resumen Operacional Ventas"))
        .writes({ui::bandReport()});
}

// vendedor binds the ven_codigo code to the editvendedor description. Both datasets use the
// puntoventa connection, which qryUtility does not share.
TFResumenOperacionalVentas::TFResumenOperacionalVentas(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , localidades(this)
    , vendedor(this, QStringLiteral("ven_codigo"), QStringLiteral("editvendedor"), {})
    , fechas(this, QStringLiteral("editfechainicio"), QStringLiteral("editfechafin"))
    , qryVentas(QStringLiteral("qryVentas"), &dm().puntoventa, this)
    , qryDevoluciones(QStringLiteral("qryDevoluciones"), &dm().puntoventa, this)
{
    // One button, "Imprimir" (`btn1`); this window has no "Limpiar".
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnImprimir->setText(QStringLiteral("&Imprimir"));
    withoutLimpiar();

    vendedor.edit()->setToolTip(QStringLiteral("Código del Vendedor."));
    // The exit handler validates the code as soon as the field is left.
    ui::setOnExit(vendedor.edit(), [this] { editven_codigoExit(); });

    layoutParameters({
        row(QStringLiteral("Localidad"), localidades),
        row(QStringLiteral("Vendedor"), vendedor),
        row(QStringLiteral("Fecha Inicio"), fechas.fromEdit()),
        row(QStringLiteral("Fecha Fin"), fechas.toEdit()),
        also(fechas),
    });

    // The report is laid out once, bound to both datasets. The range label and filter memo
    // pointers it returns are filled by every run().
    const report::OperationalSummaryBand banda = report::layoutOperationalSummary(this, qryVentas, qryDevoluciones);
    m_rep1 = banda.report;
    lblRangoFecha = banda.range;
    memfiltro = banda.filters;
    // The header handler sets up the group's returns and the footer handler consumes them, so both
    // must stay on the same group.
    output::BandGroup *grupo = m_rep1->group(QStringLiteral("pgrp1"));
    grupo->header().setBeforePrint([this](output::Band &) { pgrphdrbnd1BeforePrint(); });
    grupo->footer().setBeforePrint([this](output::Band &) { pgrpftrbnd1BeforePrint(); });
    m_rep1->summary().setBeforePrint([this](output::Band &) { psmrybnd2BeforePrint(); });
    // Called last, once localidades and fechas exist.
    FormCreate();
}

TFResumenOperacionalVentas::~TFResumenOperacionalVentas() = default;

void TFResumenOperacionalVentas::FormCreate()
{
    // The list was filled with the user's locations (those of the session
    // location's division checked); aSLLocalidad follows its order.
    aSLLocalidad = localidades.codes();
    // The default range runs from the first of the current month to today: on 17/03 it is 01/03 to
    // 17/03.
    const QDate hoy = QDate::currentDate();
    fechas.setDates(QDate(hoy.year(), hoy.month(), 1), hoy);
}

void TFResumenOperacionalVentas::editven_codigoExit()
{
    // An empty code clears the name and skips validation, so leaving the field blank is accepted.
    if (vendedor.text().trimmed().isEmpty()) {
        vendedor.description()->clear();
        return;
    }
    // An empty result means the code was not found.
    const QString nombre = ValidarVendedor(vendedor.text());
    vendedor.description()->setText(nombre);
    // ValidarVendedor has told the user; the code field takes the focus back.
    if (nombre.isEmpty())
        vendedor.edit()->setFocus();
}

report::OperationalSummaryParameters TFResumenOperacionalVentas::parameters() const
{
    // The vendor code goes in as typed; only the emptiness check in editven_codigoExit trims it.
    return {session().CompaniaActual, localidades.checkedCodes(), vendedor.text()};
}

void TFResumenOperacionalVentas::run()
{
    // Both dates were checked before run(): a text that is no date stopped
    // the run before any SQL. Every statement of the run takes them.
    m_fechas = fechas.params(QStringLiteral("fechainicio"), QStringLiteral("fechafin"));
    const report::OperationalSummaryParameters p = parameters();

    // These must start at zero or a second run would add to the first. aCobrado and
    // aInicialesDevueltos are assigned further down, so they need no reset.
    aVentas = 0;
    aCostoVentas = 0;
    aDevoluciones = 0;
    aCostoDevoluciones = 0;

    // The memo lists the vendor's name when the field is filled, then one line per checked
    // location, for example "LOCALIDAD: (01) " followed by that location's description.
    memfiltro->clear();
    if (vendedor.isFilled())
        memfiltro->addLine(QStringLiteral("Vendedor: ") + vendedor.description()->text());
    for (const QString &codigo : p.locations)
        memfiltro->addLine(QStringLiteral("LOCALIDAD: (") + codigo + QStringLiteral(") ") + ValidarLocalidad(codigo));

    // Sales by kind.
    openQuery(qryVentas, report::operationalSalesLines(p), m_fechas, QString());
    // Sums every kind's row for the general totals.
    for (qryVentas.first(); !qryVentas.eof(); qryVentas.next()) {
        aVentas += numero(qryVentas.value(QStringLiteral("fac_neto")));
        aCostoVentas += numero(qryVentas.value(QStringLiteral("fac_costo")));
    }
    // Rewound so that the company value below and the printout's first group read the first row.
    qryVentas.first();
    // The company heads the page also when nothing was sold.
    m_rep1->setVariable(QStringLiteral("cia_descripcion"),
                        qryVentas.isEmpty() ? DescripcionCompania(session().CompaniaActual)
                                            : qryVentas.value(QStringLiteral("cia_descripcion")).toString());

    // Returns of every kind, for the general totals.
    openQuery(qryDevoluciones, report::operationalReturnsLines(p, false), m_fechas, QString());
    for (qryDevoluciones.first(); !qryDevoluciones.eof(); qryDevoluciones.next()) {
        aDevoluciones += numero(qryDevoluciones.value(QStringLiteral("dev_neto")));
        aCostoDevoluciones += numero(qryDevoluciones.value(QStringLiteral("dev_costo")));
    }
    // Rewound after the summing loop.
    qryDevoluciones.first();

    lblRangoFecha->setCaption(fechas.rangeText(report::DateRangeField::RangeWording::Sentence));

    // One shared dataset serves both totals. Each value is read right after its own open, because
    // the next open replaces the rows.
    data::DataSet &utilidad = dm().qryUtility;
    openQuery(utilidad, report::operationalCollectedLines(p), m_fechas, QString());
    aCobrado = numero(utilidad.value(QStringLiteral("cxc_monto_original")));
    openQuery(utilidad, report::operationalRefundedInitialsLines(p), m_fechas, QString());
    aInicialesDevueltos = numero(utilidad.value(QStringLiteral("dcc_monto")));

    // The band handlers run during this call and read the accumulators set above.
    printBand(*m_rep1);
}

void TFResumenOperacionalVentas::pgrphdrbnd1BeforePrint()
{
    // The labels are the kind's name with a prefix ("Costo ", "Utilidad Bruta en ", "Cantidad de
    // ").
    const QString tipo = qryVentas.value(QStringLiteral("tipo_venta")).toString();
    m_rep1->setVariable(QStringLiteral("lblTipoVenta"), tipo);
    m_rep1->setVariable(QStringLiteral("lblCostoTipoVenta"), QStringLiteral("Costo ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblUtilidadTipoVenta"), QStringLiteral("Utilidad Bruta en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblCantidadTipoVenta"), QStringLiteral("Cantidad de ") + tipo);
    m_rep1->setVariable(QStringLiteral("vPorcientoUtilidadVentas"),
                        numero(qryVentas.value(QStringLiteral("porciento_utilidad_ventas"))));

    // The sub-report shows the returns of this group's kind only.
    QList<QPair<QString, QVariant>> params = m_fechas;
    params.append({QStringLiteral("tdo_afecta_cxc"), qryVentas.value(QStringLiteral("tdo_afecta_cxc")).toString()});
    openQuery(qryDevoluciones, report::operationalReturnsLines(parameters(), true), params, QString());
}

// Reads row 0 by index, so the result does not depend on the cursor. With no returns row, both
// figures stay 0. Example: fac_neto 1000, fac_costo 600, dev_neto 100 and dev_costo 60 give net
// sales 900, net cost 540, net margin 360 and 40%.
void TFResumenOperacionalVentas::pgrpftrbnd1BeforePrint()
{
    // The returns of the group's kind: the one row the header opened, if any.
    double devNeto = 0;
    double devCosto = 0;
    if (qryDevoluciones.isActive() && !qryDevoluciones.isEmpty()) {
        devNeto = numero(qryDevoluciones.valueAt(0, qryDevoluciones.columnIndex(QStringLiteral("dev_neto"))));
        devCosto = numero(qryDevoluciones.valueAt(0, qryDevoluciones.columnIndex(QStringLiteral("dev_costo"))));
    }
    const QString tipo = qryVentas.value(QStringLiteral("tipo_venta")).toString();
    const double ventasNetas = numero(qryVentas.value(QStringLiteral("fac_neto"))) - devNeto;
    const double costoNeto = numero(qryVentas.value(QStringLiteral("fac_costo"))) - devCosto;
    const double utilidadNeta = ventasNetas - costoNeto;
    m_rep1->setVariable(QStringLiteral("lblVentasNetas"), QStringLiteral("Total Neto en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblCostoNeto"), QStringLiteral("Costo Neto en ") + tipo);
    m_rep1->setVariable(QStringLiteral("lblUtilidadNeta"), QStringLiteral("Utilidad Neta en ") + tipo);
    m_rep1->setVariable(QStringLiteral("vVentasNetas"), ventasNetas);
    m_rep1->setVariable(QStringLiteral("vCostoNeto"), costoNeto);
    m_rep1->setVariable(QStringLiteral("vUtilidadNeta"), utilidadNeta);
    m_rep1->setVariable(QStringLiteral("vPorcientoUtilidadNeta"), porciento(utilidadNeta, ventasNetas));
}

void TFResumenOperacionalVentas::psmrybnd2BeforePrint()
{
    // The sales-row figures are those of the last row (credit sales when there are any).
    const bool hayVentas = qryVentas.isActive() && !qryVentas.isEmpty();
    const auto ultima = [&](const char *campo) {
        return hayVentas ? numero(qryVentas.value(QString::fromLatin1(campo))) : 0.0;
    };
    // Without groups the page header's rule already stands above the summary.
    if (output::ReportItem *regla = m_rep1->summary().item(QStringLiteral("linResumen")))
        regla->setVisible(hayVentas);
    const double facInicial = ultima("fac_inicial");
    const double facNeto = ultima("fac_neto");
    m_rep1->setVariable(QStringLiteral("vInicial"), facInicial);
    m_rep1->setVariable(QStringLiteral("vCantidadCuotas"), ultima("cantidad_cuotas"));
    m_rep1->setVariable(QStringLiteral("vCuotasPromedio"), ultima("cuotas_promedio"));
    m_rep1->setVariable(QStringLiteral("vInicialesDevueltos"), aInicialesDevueltos);
    // Example: fac_inicial 300, 50 refunded and fac_neto 1000 give (300 − 50) / 1000 × 100 = 25.
    m_rep1->setVariable(QStringLiteral("vPorcientoInicial"), porciento(facInicial - aInicialesDevueltos, facNeto));

    // The net margin subtracts the margin of returns, not their amount. Sales 5000, cost 3000,
    // returns 500 and return cost 300 give a gross margin of 2000 and a net margin of 1800. Both
    // percentages below divide by aVentas, giving 40 and 36.
    const double utilidadBruta = aVentas - aCostoVentas;
    const double utilidadNeta = utilidadBruta - (aDevoluciones - aCostoDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgVentas"), aVentas);
    m_rep1->setVariable(QStringLiteral("vtgCostoVentas"), aCostoVentas);
    m_rep1->setVariable(QStringLiteral("vtgUtilidadBruta"), utilidadBruta);
    m_rep1->setVariable(QStringLiteral("vtgPorcientoUtilidadBruta"), porciento(utilidadBruta, aVentas));
    m_rep1->setVariable(QStringLiteral("vtgDevoluciones"), aDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgCostoDevoluciones"), aCostoDevoluciones);
    m_rep1->setVariable(QStringLiteral("vtgUtilidadNeta"), utilidadNeta);
    m_rep1->setVariable(QStringLiteral("vtgporcientoUtilidadNeta"), porciento(utilidadNeta, aVentas));
    m_rep1->setVariable(QStringLiteral("vTotalCobrador"), aCobrado);
}

} // namespace rbi
