#include "reports/budgets/ureporteingresosvsforcast.h"

#include "common/datamodulo.h"
#include "common/fechas.h"
#include "common/report/reportsql.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "data/error.h"
#include "output/outputservices.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace rbi {

namespace {

// Positions of the level's lines in ReportLevel::sources.
enum Source { SelectLine, BudgetInfix, AliasSuffix, BudgetView };

QList<report::ReportLevel> ingresoLevels()
{
    using report::LookupChain;
    return {
        {QStringLiteral("Compañía"),
         LookupChain::Company,
         QStringLiteral("order by pre.cia_codigo"),
         {QStringLiteral("select pre.cia_codigo,pre.cia_Descripcion,"), QString(), QString(),
          QStringLiteral(" from viewpresupuesto_ingreso pre")},
         report::declaredOutputs(TFReporteIngresosvsForcast::windowIdentity().outputs, QStringLiteral("Compañía"))},
        {QStringLiteral("División"),
         LookupChain::Company | LookupChain::Division,
         QStringLiteral("order by pre.cia_codigo,pre.div_codigo"),
         {QStringLiteral("select pre.cia_codigo,pre.div_codigo,pre.cia_Descripcion,pre.div_descripcion,"),
          QStringLiteral("division_"), QStringLiteral("_division"),
          QStringLiteral(" from viewpresupuesto_ingreso_division pre")},
         report::declaredOutputs(TFReporteIngresosvsForcast::windowIdentity().outputs, QStringLiteral("División"))},
    };
}

// One actual-income sub-select: its opening line, its filter lines and the
// text that closes it (with the column's name).
struct Ejecutado {
    const char *opening;
    QList<const char *> filters;
    const char *closing;
};

const char *const kEstadisticas = "and loc_indicador_estadisticas = 'S'";

QList<Ejecutado> ejecutados(bool porDivision)
{
    // Per division the cash returns name the statistics filter first.
    const QList<const char *> devoluciones = porDivision
        ? QList<const char *>{kEstadisticas, "and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'"}
        : QList<const char *>{"and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'", kEstadisticas};
    return {
        {"(select sum(cxc_monto_original) from viewingreso", {}, ") monto_total_ejecutado,"},
        {"(select sum(monto_contado) from viewingreso", {kEstadisticas}, ") monto_contado_ejecutado,"},
        {"(select sum(dev_neto) from viewdevoluciones_ventas", devoluciones, ") monto_devuelto_contado_ejecutado,"},
        {"(select sum(monto_inicial) from viewingreso", {}, ") monto_inicial_ejecutado,"},
        {"(select sum(monto_cobro) from viewingreso", {"and cob_indicador_legal = 'N'"}, ") monto_cobro_ejecutado,"},
        {"(select sum(monto_mora) from viewingreso", {"and cob_indicador_legal = 'N'"}, ") monto_mora_ejecutado,"},
        {"(select sum(monto_cobro) from viewingreso",
         {"and cob_indicador_legal = 'S'"},
         ") monto_cobro_legal_ejecutado,"},
        {"(select sum(monto_mora) from viewingreso",
         {"and cob_indicador_legal = 'S'"},
         ") monto_mora_legal_ejecutado,"},
        {"(select sum(cxc_monto_original-cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'N'", "and cxc_estado = 'A'"},
         ") monto_ndc,"},
        {"(select sum(cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'N'", "and cxc_estado = 'A'"},
         ") monto_mora_ndc,"},
        {"(select sum(cxc_monto_original-cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'S'", "and cxc_estado = 'A'"},
         ") monto_legal_ndc,"},
        {"(select sum(cxc_mora_cobrada) from vwtransacciones_cxc",
         {"and tdo_codigo = 'NDC'", "and cob_indicador_legal = 'S'", "and cxc_estado = 'A'"},
         ") monto_mora_legal_ndc"},
    };
}

} // namespace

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
    lookups.reset();
}

void TFReporteIngresosvsForcast::checkParameters()
{
    dia.checkWithin(ano.value(), mes.month());
}

void TFReporteIngresosvsForcast::run()
{
    const report::ReportLevel &nivel = niveles.current();
    const QStringList &src = nivel.sources;
    const bool porDivision = nivel.filters & report::LookupChain::Division;
    const QString y = ano.spliced();
    const QString d = dia.spliced();
    const QString n = mes.name();
    const QString m = QString::number(mes.month());

    QStringList lines{src.at(SelectLine)};
    const QString infix = src.at(BudgetInfix);
    const QString alias = src.at(AliasSuffix);
    for (const char *column : {"total_presupuesto", "monto_contado", "monto_inicial", "monto_cobro"})
        lines << QStringLiteral("pre.") + QLatin1String(column) + QLatin1Char('_') + infix + n + QLatin1Char(' ')
                + QLatin1String(column) + alias + QLatin1Char(',');
    lines << QStringLiteral("pre.monto_mora_") + infix + n + QStringLiteral(" monto_mora") + alias + QLatin1Char(',');

    for (const Ejecutado &e : ejecutados(porDivision)) {
        lines << QLatin1String(e.opening);
        lines << QStringLiteral("where cia_codigo = pre.cia_codigo");
        if (porDivision)
            lines << QStringLiteral("and div_codigo = pre.div_codigo");
        for (const char *filter : e.filters)
            lines << QLatin1String(filter);
        lines << QStringLiteral("and ano = ") + y;
        lines << QStringLiteral("and dia <= ") + d;
        lines << QStringLiteral("and mes = ") + m + QLatin1String(e.closing);
    }
    lines << src.at(BudgetView);
    lines << QStringLiteral("where pre.ano = ") + y;
    lines << niveles.filterLines(lookups, QStringLiteral("pre."));
    lines << nivel.orderLine;
    // The business days are read before the result is opened: it is streamed
    // to the file, and its connection runs nothing else until it is read.
    const double diasMes = DiasHabilesMes(m);
    openQuery(qryRepDivision, lines, {}, QString());

    QList<QPair<QString, QVariant>> named{{QStringLiteral("ano"), y},
                                          {QStringLiteral("mes"), n},
                                          {QStringLiteral("diasmes"), diasMes},
                                          {QStringLiteral("dia"), d}};
    if (porDivision)
        named << qMakePair(QStringLiteral("grupo"), QVariant(nivel.caption));
    const report::LevelOutput &out = niveles.output(0);
    writeSpreadsheet({out.templateName, out.fileName, {{QStringLiteral("qryRepDivision"), &qryRepDivision}}, named});
}

} // namespace rbi
