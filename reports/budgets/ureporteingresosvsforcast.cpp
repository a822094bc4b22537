/*
 * Builds the income-versus-forecast window: year, month and day fields, a company/division lookup
 * chain, and a level table that chooses grouping by company or by division. run derives the
 * statement from the chosen level's filter flags and the date fields, reads the month's business
 * days, opens qryRepDivision and writes the level's first declared workbook. ingresoLevels pairs
 * each level caption with the workbooks windowIdentity tags with the same rggrupo caption. The
 * captions in both places must therefore match for a level to find its file.
 */
#include "reports/budgets/ureporteingresosvsforcast.h"

#include "common/datamodulo.h"
#include "common/fechas.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "data/error.h"
#include "output/outputservices.h"
#include "reports/budgets/incomevsforecastsql.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace rbi {

namespace {

// The statement of each level is incomevsforecastsql.h's.
QList<report::ReportLevel> ingresoLevels()
{
    using report::LookupChain;
    // Two levels. Only the second carries the Division flag, which run tests to choose grouping by
    // division.
    return {
        {QStringLiteral("Compañía"),
         LookupChain::Company,
         QString(),
         {},
         report::declaredOutputs(TFReporteIngresosvsForcast::windowIdentity().outputs, QStringLiteral("Compañía"))},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QString(),
         {},
         report::declaredOutputs(TFReporteIngresosvsForcast::windowIdentity().outputs, QStringLiteral("División"))},
    };
}

} // namespace

// Each workbook is tagged rggrupo=caption, and declaredOutputs matches that tag against the level
// captions in ingresoLevels.
ui::WindowIdentity TFReporteIngresosvsForcast::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniIngresosVsForcast1"), QStringLiteral("TFReporteIngresosvsForcast"),
                              QStringLiteral("FReporteIngresosvsForcast"), QStringLiteral("Ingresos Vs Forcast"))
        .inMenu(QStringLiteral("mniIngresos1"), 30, QStringLiteral("Ingresos Vs Forcast"))
        .writes({ui::workbook(QStringLiteral("t_ingresos_forcast_compania.xls"),
                              QStringLiteral("Presupuesto de Ingresos vs Forcast Compania.xls"),
                              {QStringLiteral("rggrupo=Compañía")}),
                 ui::workbook(QStringLiteral("t_ingresos_forcast_division.xls"),
                              QStringLiteral("Presupuesto de Ingresos vs Forcast Division.xls"),
                              {QStringLiteral("rggrupo=División")})});
}

TFReporteIngresosvsForcast::TFReporteIngresosvsForcast(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , ano(this)
    , mes(this)
    , dia(this)
    , lookups(this, report::LookupChain::Company | report::LookupChain::Division)
    , niveles(this, ingresoLevels(), 1)
    , qryRepDivision(QStringLiteral("qryRepDivision"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryRepDivision.setUniDirectional(true);
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    layoutParameters({row(QStringLiteral("Año"), ano), row(QStringLiteral("Mes"), mes),
                      row(QStringLiteral("Hasta el día"), dia),
                      Row{QStringLiteral("Compañía"), {lookups.dblcompania}, &lookups},
                      row(QStringLiteral("División"), lookups.dbldivision)},
                     {niveles.radio()});
    addParameter(niveles);
}

TFReporteIngresosvsForcast::~TFReporteIngresosvsForcast() = default;

void TFReporteIngresosvsForcast::limpiar()
{
    // Only the lookups are reset; year, month and day keep their values.
    lookups.reset();
}

void TFReporteIngresosvsForcast::checkParameters()
{
    // Runs before run. The day is checked within the chosen month of the chosen year, so both are
    // passed.
    dia.checkWithin(ano.value(), mes.month());
}

void TFReporteIngresosvsForcast::run()
{
    const report::ReportLevel &nivel = niveles.current();
    // The Company level carries only the Company flag, so it yields false here and the statement
    // groups by company.
    const bool porDivision = nivel.filters & report::LookupChain::Division;
    const QString y = ano.spliced();
    const QString d = dia.spliced();
    const QString n = mes.name();
    // The month number as text is what DiasHabilesMes takes, while the month name feeds the
    // statement and the "mes" heading.
    const QString m = QString::number(mes.month());
    const QStringList lines = budget::incomeVsForecastLines(
        {porDivision, y, d, n, mes.month(), lookups.company(), lookups.division()});
    // The business days are read before the result is opened: it is streamed
    // to the file, and its connection runs nothing else until it is read.
    const double diasMes = DiasHabilesMes(m);
    openQuery(qryRepDivision, lines, {}, QString());

    QList<QPair<QString, QVariant>> named{{QStringLiteral("ano"), y},
                                          {QStringLiteral("mes"), n},
                                          {QStringLiteral("diasmes"), diasMes},
                                          {QStringLiteral("dia"), d}};
    // "grupo" is added only for the division level; the company template gets the four date values
    // alone.
    if (porDivision)
        named << qMakePair(QStringLiteral("grupo"), QVariant(nivel.caption));
    // Output 0 of the current level, since each level declares one workbook in windowIdentity.
    const report::LevelOutput &out = niveles.output(0);
    writeSpreadsheet({out.templateName, out.fileName, {{QStringLiteral("qryRepDivision"), &qryRepDivision}}, named});
}

} // namespace rbi
