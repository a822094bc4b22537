/*
 * Drives the suggested order report window. The constructor wires the date range and the company
 * and division lookups into the parameter layout. run() turns the start date into twelve month
 * periods, opens qryRepLocalidad over the statement built from them and writes the spreadsheet.
 * getPeriodo() must run before the named values are filled, because periodo1..periodo12 read
 * aPeriodo by index. limpiar() puts back the empty dates and lookups the constructor starts with.
 */
#include "reports/budgets/ureppedidosugerido.h"

#include "common/datamodulo.h"
#include "common/report/reportsql.h"
#include "common/session.h"
#include "common/ui/lookupcombo.h"
#include "output/outputservices.h"
#include "reports/budgets/suggestedordersql.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace rbi {

ui::WindowIdentity Tfreppedidosugerido::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniPedidoSugerido1"), QStringLiteral("Tfreppedidosugerido"),
                              QStringLiteral("freppedidosugerido"), QStringLiteral("Reporte Pedido Sugerido"))
        .inMenu(QStringLiteral("mniInventario1"), 30, QStringLiteral("Pedido Sugerido"))
        .writes({ui::workbook(QStringLiteral("t_pedidosugerido.xls"), QStringLiteral("Reporte pedido sugerido.xls"))});
}

Tfreppedidosugerido::Tfreppedidosugerido(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , fechas(this, QStringLiteral("editdesdefecha"), QStringLiteral("edithastafecha"),
             // The focus alone on an empty date left users wondering why
             // nothing happened: the field is named.
             report::DateRangeField::EmptyRule::Notice)
    , lookups(this, report::LookupChain::Company | report::LookupChain::Division)
    , qryRepLocalidad(QStringLiteral("qryRepLocalidad"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryRepLocalidad.setUniDirectional(true);
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    // Both dates start empty, so nothing is preselected when the window opens.
    fechas.setDates({}, {});
    // From here on, leaving "Desde Fecha" fills "Hasta Fecha" from it.
    fechas.setToFollowsFrom();

    // The two dates have a label each; the range is checked as one parameter.
    addParameter(fechas);
    layoutParameters({
        row(QStringLiteral("Desde Fecha"), fechas.fromEdit()),
        row(QStringLiteral("Hasta Fecha"), fechas.toEdit()),
        row(QStringLiteral("Compañía"), lookups.dblcompania),
        row(QStringLiteral("División"), lookups.dbldivision),
        also(lookups),
    });
}

Tfreppedidosugerido::~Tfreppedidosugerido() = default;

void Tfreppedidosugerido::limpiar()
{
    fechas.setDates({}, {});
    lookups.reset();
}

void Tfreppedidosugerido::getPeriodo(const QDate &desde)
{
    // Both lists are cleared first, so a second run replaces the labels of the first instead of
    // appending twelve more.
    aPeriodo.clear();
    aMes.clear();
    for (const report::MonthPeriod &period : report::monthPeriods(desde, 12)) {
        aPeriodo << period.label;
        aMes << QString::number(period.month);
    }
}

int Tfreppedidosugerido::cantidadMeses(const QDate &desde, const QDate &hasta)
{
    // abs() makes the count the same whichever date comes first, and equal dates give 1.
    const double dias = std::abs(double(desde.daysTo(hasta)));
    // 30.4375 is 365.25 / 12, the average month length. Example: 01/01/2022 to 31/12/2022 is 364
    // days, and 364 / 30.4375 = 11.96 truncates to 11, plus one gives 12.
    return int(std::trunc(dias / 30.4375)) + 1;
}

void Tfreppedidosugerido::run()
{
    const QDate desde = fechas.from();
    const QDate hasta = fechas.to();
    getPeriodo(desde);

    // The statement is built from the same twelve periods as the headings, so each sales column
    // lines up with its periodoN label.
    const QStringList lines = budget::suggestedOrderLines(
        {report::monthPeriods(desde, 12), lookups.company(), lookups.division()});

    // An empty result is written all the same.
    openQuery(qryRepLocalidad, lines, {{QStringLiteral("desdefecha"), desde}, {QStringLiteral("hastafecha"), hasta}},
              QString());

    output::SpreadsheetOutput hoja;
    // The first output is the only workbook the window identity declares.
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryRepLocalidad"), &qryRepLocalidad}};
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()},
                        {QStringLiteral("cantidadmeses"), cantidadMeses(desde, hasta)}};
    // at(i - 1) needs all twelve entries that getPeriodo() puts in aPeriodo.
    for (int i = 1; i <= 12; ++i)
        hoja.namedValues << qMakePair(QStringLiteral("periodo%1").arg(i), QVariant(aPeriodo.at(i - 1)));
    // The heading names the company the report was run for, not the session's.
    hoja.namedValues << qMakePair(
        QStringLiteral("compania"),
        QVariant(lookups.companyChosen() ? lookups.companyDescription() : QStringLiteral("TODAS")));
    writeSpreadsheet(hoja);
}

} // namespace rbi
