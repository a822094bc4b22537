/*
 * Builds the yearly budget report window from a year field, the company/division/group lookup
 * chain, the four-level table and the format radio group. A run checks the year, fills the level's
 * data set from the statement that budgetReportLines builds of the fields, picks the level's
 * output for the chosen format, and writes the spreadsheet with the data set under its name plus
 * the named values. The level index, this file's enum and BudgetReportParams::Level share one
 * order, so one index selects the table row, the view, the procedure and the statement.
 */
#include "reports/budgets/budgetreportwindow.h"

#include "common/datamodulo.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "output/outputservices.h"
#include "reports/budgets/budgetreportsql.h"

#include <QPushButton>

namespace rbi::budget {

namespace {

// Same order as levelTable's rows and as BudgetReportParams::Level, because report() casts the
// index straight into that enum; reordering one set of levels breaks the others.
enum Level { Compania, Division, Localidad, GrupoLocalidad };

using report::LookupChain;

} // namespace

// The statement of each level is budgetreportsql.h's.
QList<report::ReportLevel> BudgetReportWindow::levelTable(const BudgetReportConfig &c)
{
    // Both location levels narrow by all three lookups, while Compañía uses only the company and
    // División uses the company and division.
    const int all = LookupChain::Company | LookupChain::Division | LookupChain::Group;
    // Each row's statement and list stay empty because report() builds the statement itself. The
    // outputs come from config by level index, and QList::value gives an empty list for a level
    // the config does not hold.
    return {
        {QStringLiteral("Compañía"), LookupChain::Company, QString(), {}, c.outputs.value(Compania)},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QString(),
         {},
         c.outputs.value(Division)},
        {QStringLiteral("Localidad"), all, QString(), {}, c.outputs.value(Localidad)},
        {QStringLiteral("Grupo Localidad"), all, QString(), {}, c.outputs.value(GrupoLocalidad)},
    };
}

// levels starts at index 0 (Compañía) and rgtipo at 0 (Resumido). levelTable reads the config
// parameter, not m_config, which is initialised last.
BudgetReportWindow::BudgetReportWindow(const BudgetReportConfig &config, QWidget *parent)
    : report::ReportWindow(config.identity, parent)
    , ano(this)
    , chain(this, LookupChain::Company | LookupChain::Division | LookupChain::Group)
    , levels(this, levelTable(config), 0)
    , rgtipo(new ui::RadioGroup(QStringLiteral("Formato"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                                this))
    , qryRepCompania(QStringLiteral("qryRepCompania"), &dm().vizEziraruvav, this)
    , qryRepDivision(QStringLiteral("qryRepDivision"), &dm().vizEziraruvav, this)
    , qryRepLocalidad(QStringLiteral("qryRepLocalidad"), &dm().vizEziraruvav, this)
    , m_config(config)
{
    rgtipo->setObjectName(QStringLiteral("rgtipo"));
    rgtipo->setItemIndex(0);
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    layoutParameters({row(QStringLiteral("Año"), ano), Row{QStringLiteral("Compañía"), {chain.dblcompania}, &chain},
                      row(QStringLiteral("División"), chain.dbldivision),
                      row(QStringLiteral("Grupo Localidad"), chain.dblgrupolocalidad)},
                     {levels.radio(), rgtipo});
    addParameter(levels);
    resize(520, 330);
}

BudgetReportWindow::~BudgetReportWindow() = default;

// "Limpiar" clears the three lists; the year and the radio groups stay.
void BudgetReportWindow::limpiar()
{
    chain.reset();
}

data::DataSet &BudgetReportWindow::levelDataSet()
{
    // Localidad and Grupo Localidad both fall to the default and share qryRepLocalidad.
    switch (levels.index()) {
    case Compania:
        return qryRepCompania;
    case Division:
        return qryRepDivision;
    default:
        return qryRepLocalidad;
    }
}

void BudgetReportWindow::run()
{
    // Grupo Localidad and any index beyond the named cases run ReporteGrupoLocalidad.
    switch (levels.index()) {
    case Compania:
        ReporteCompania();
        break;
    case Division:
        ReporteDivision();
        break;
    case Localidad:
        ReporteLocalidad();
        break;
    default:
        ReporteGrupoLocalidad();
        break;
    }
}

void BudgetReportWindow::report(int index, data::DataSet &ds, const QString &dataSetName,
                                const QList<QPair<QString, QVariant>> &named)
{
    // The year enters the SQL only checked (four digits).
    ano.check();
    // Localidad and Grupo Localidad both read locationView; they differ only in the level passed
    // to the statement, which sets the row order.
    const report::ReportLevel &level = levels.levels().at(index);
    const QString view = index == Compania ? m_config.companyView
        : index == Division                ? m_config.divisionView
                                           : m_config.locationView;
    openQuery(ds,
              budgetReportLines({BudgetReportParams::Level(index), view, ano.spliced(), chain.company(),
                                 chain.division(), chain.group()}),
              {}, QString());

    // Clamps the format to the outputs the level has: with one output, choosing Detallado (index
    // 1) gives qBound(0, 1, 0) = 0, the Resumido output.
    const int format = qBound(0, rgtipo->itemIndex(), int(level.outputs.size()) - 1);
    const report::LevelOutput &out = level.outputs.at(format);
    // "ano" always comes first, followed by the level's own named values.
    QList<QPair<QString, QVariant>> values{{QStringLiteral("ano"), ano.spliced()}};
    values << named;
    writeSpreadsheet({out.templateName, out.fileName, {{dataSetName, &ds}}, values});
}

void BudgetReportWindow::ReporteCompania()
{
    report(Compania, qryRepCompania, QStringLiteral("qryRepCompania"), {});
}

void BudgetReportWindow::ReporteDivision()
{
    report(Division, qryRepDivision, QStringLiteral("qryRepDivision"),
           {{QStringLiteral("grupo"), QStringLiteral("División")}});
}

QString BudgetReportWindow::grupoLocalidad() const
{
    return chain.groupChosen() ? chain.groupDescription() : QStringLiteral("TODAS");
}

void BudgetReportWindow::ReporteLocalidad()
{
    report(Localidad, qryRepLocalidad, QStringLiteral("qryRepLocalidad"),
           {{QStringLiteral("grupolocalidad"), grupoLocalidad()}});
}

// Uses the same data set and name as Localidad; only the level index differs.
void BudgetReportWindow::ReporteGrupoLocalidad()
{
    report(GrupoLocalidad, qryRepLocalidad, QStringLiteral("qryRepLocalidad"),
           {{QStringLiteral("grupolocalidad"), grupoLocalidad()}});
}

} // namespace rbi::budget
