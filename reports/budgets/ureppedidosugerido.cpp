#include "reports/budgets/ureppedidosugerido.h"

#include "common/datamodulo.h"
#include "common/report/reportsql.h"
#include "common/session.h"
#include "common/ui/lookupcombo.h"
#include "data/sqlsplice.h"
#include "output/outputservices.h"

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
    fechas.setDates({}, {});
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
    aPeriodo.clear();
    aMes.clear();
    for (const report::MonthPeriod &period : report::monthPeriods(desde, 12)) {
        aPeriodo << period.label;
        aMes << QString::number(period.month);
    }
}

int Tfreppedidosugerido::cantidadMeses(const QDate &desde, const QDate &hasta)
{
    const double dias = std::abs(double(desde.daysTo(hasta)));
    return int(std::trunc(dias / 30.4375)) + 1;
}

void Tfreppedidosugerido::run()
{
    const QDate desde = fechas.from();
    const QDate hasta = fechas.to();
    getPeriodo(desde);

    QStringList lines{
        QStringLiteral("select ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo,"),
        QStringLiteral("max(ara.art_codigo_master) art_codigo_master,max(ara.gal_descripcion) gal_descripcion,"),
        QStringLiteral("max(ara.cia_descripcion) cia_descripcion,max(ara.div_descripcion) div_descripcion,"),
        QStringLiteral("max(ara.art_descripcion) art_descripcion,max(ara.alm_Descripcion) alm_descripcion,"),
        QStringLiteral(
            "max(ara.lin_codigo) lin_codigo,max(ara.lin_descripcion) lin_Descripcion,max(ara.sbl_codigo) sbl_codigo,"),
        QStringLiteral("max(ara.sbl_descripcion) sbl_Descripcion,max(ara.mar_codigo) mar_codigo,"),
        QStringLiteral("max(ara.mar_descripcion) mar_descripcion,max(ara.clasificacion1) clasificacion1,"),
        QStringLiteral(
            "max(ara.clasificacion2) clasificacion2,max(ara.suplidor1) suplidor1,max(ara.suplidor2) suplidor2,"),
        QStringLiteral("max(ara.tipo1) tipo1,max(ara.tipo2) tipo2,max(ara.tamaño) tamaño,max(ara.año) año,"),
        // One view row per company, warehouse and item: its stock is taken
        // once, however many sales lines the join brings along.
        QStringLiteral("max(ara.color) color,max(ara.ara_existencia) ara_existencia,"),
        QStringLiteral("max(ara.ara_costo_promedio) ara_costo_promedio,max(ara.ara_ultimo_costo) ara_ultimo_costo,"),
    };
    for (int i = 1; i <= 12; ++i) {
        const QString p = sql::quoted(aPeriodo.at(i - 1));
        const QString m = aMes.at(i - 1);
        const QString n = QString::number(i);
        lines << p + QStringLiteral(" Periodo") + n + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_neto else 0 end) fac_neto_periodo") + n + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_costo_total-fac.dfa_costo_devuelto else 0 end) fac_costo_periodo") + n
                + QLatin1Char(',')
              << QStringLiteral("sum(case mes when ") + m
                + QStringLiteral(" then fac.dfa_cantidad-fac.dfa_cantidad_devuelta else 0 end) fac_cantidad_periodo")
                + n + QLatin1Char(',');
    }
    lines << QStringLiteral("(select sum(ord.dti_cantidad_pendiente) from vieworden_compra_detalle ord")
          << QStringLiteral("where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and")
          << QStringLiteral("ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo")
          << QStringLiteral(") cantidad_transito,")
          << QStringLiteral(
                 "(select sum(ord.dti_cantidad_pendiente*ord.dti_costo_unitario) from vieworden_compra_detalle ord")
          << QStringLiteral("where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and")
          << QStringLiteral("ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo")
          << QStringLiteral(") costo_transito") << QStringLiteral(" from viewarticulos_almacen ara left join")
          << QStringLiteral("vwfacturas_detalle fac on")
          << QStringLiteral("ara.cia_codigo = fac.cia_codigo and ara.art_codigo = fac.art_codigo")
          << QStringLiteral("and ara.alm_codigo = fac.alm_codigo")
          << QStringLiteral("and fac.fac_fecha between :desdefecha and :hastafecha")
          << QStringLiteral("and fac.fac_estado = 'A'") << QStringLiteral("and fac.cgr_indicador_relacionado <> 'S'")
          << QStringLiteral("where 1=1");
    lines << lookups.filterLines(report::LookupChain::Company | report::LookupChain::Division, QStringLiteral("ara."));
    lines << QStringLiteral("group by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo")
          << QStringLiteral("order by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo");

    // An empty result is written all the same.
    openQuery(qryRepLocalidad, lines, {{QStringLiteral("desdefecha"), desde}, {QStringLiteral("hastafecha"), hasta}},
              QString());

    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryRepLocalidad"), &qryRepLocalidad}};
    hoja.namedValues = {{QStringLiteral("fecha"), fechas.rangeText()},
                        {QStringLiteral("cantidadmeses"), cantidadMeses(desde, hasta)}};
    for (int i = 1; i <= 12; ++i)
        hoja.namedValues << qMakePair(QStringLiteral("periodo%1").arg(i), QVariant(aPeriodo.at(i - 1)));
    // The heading names the company the report was run for, not the session's.
    hoja.namedValues << qMakePair(
        QStringLiteral("compania"),
        QVariant(lookups.companyChosen() ? lookups.companyDescription() : QStringLiteral("TODAS")));
    writeSpreadsheet(hoja);
}

} // namespace rbi
