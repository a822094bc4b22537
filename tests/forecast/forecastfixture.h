#pragma once
// A small suite database for the forecast windows (year 2026) and the setting
// of a test: a temporary base folder, the fixture behind both suite
// connections, every message recorded and every statement traced.
//
// Companies: 01 "Comercial Uno" (DOP), 02 "Distribuidora Dos" (DOP),
// 03 "Importadora Tres" (USD).
// Divisions: 01/01 "Norte", 01/02 "Sur", 01/03 "Sin Localidades" (no
// locations, no sales, but a budget), 02/01 "Central", 03/01 "Unica".
// Groups: 01/G1 "Grupo Uno", 01/G2 "Grupo Dos".
// Locations (company 01): L1 "Beta" (div 01, G2), L2 "Alfa" (div 01, G1),
// L3 "Gamma" (div 02, G1), L4 "Delta" (div 02, G2; budgeted, no sales).
//
// Monthly sales (fac_neto of a month; subtotal = neto / 1.18 rounded; cash =
// 40 %, credit = 60 %; cost = half of the subtotal), year 2026:
//   per location: L1 Marzo 1180, Diciembre 590; L2 Marzo 2360; L3 Marzo 118.
//   per division: 01/01 Marzo 3540, Diciembre 590; 01/02 Marzo 118;
//                 02/01 Marzo 500; 03/01 Marzo 1000.
//   per company: 01 Marzo 3658, 02 Marzo 500, 03 Marzo 1000.
//   2025: 01/01 Diciembre 777 (only in the division and company views).
// Sales budget 2026 (total; credit 60 %, cash 40 %):
//   per location: L1 Marzo 1000 under division 01 and 500 under division 02
//   (moved during the year: two rows); L2 Marzo 2000; L4 Marzo 300.
//   per division: 01/01 Marzo 3000; 01/02 Marzo 800; 01/03 Marzo 50.
//   per company: 01 Marzo 3850; 03 Marzo 0 (a budget row of zero).
// Returns 2026: location L2 Marzo 100; division 01/01 Marzo 100; company 01
// Marzo 100.
// Income budget 2026, Marzo: company 01 total 1000 (cash 400, initial 100,
// collections 400, charges 100); 03 total 0; division 01/01 total 600,
// 01/02 total 400, 01/03 total 0.
// Income movements, company 01 (viewingreso), Marzo 2026 unless noted:
//   div 01 day 5: cash 100 (statistics S), day 10: collection 200 charge 20
//   ordinary, day 10: collection 300 charge 30 legal, day 11: cash 1000;
//   div 02 day 1: initial 50; Abril day 1 div 01: cash 5000; 2025 Marzo day 1
//   div 01: cash 7000.
// Cash returns (viewdevoluciones_ventas): div 01 day 3 net 10 (A, N, S);
//   day 3 net 99 state 'R'.
// NDC documents (vwtransacciones_cxc): div 01 day 9 amount 70 charge 7
//   ordinary; day 9 amount 40 charge 4 legal; day 12 amount 1000 ordinary.
// Business days: every month 22 except Marzo 21; Abril has no row (24).

#include "common/fechas.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"

#include "aging/sheetreader.h"
#include "support/suiteenvironment.h"
#include "testutil/testutil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>

namespace forecast_fixture {

inline QStringList months()
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << rbi::NombreMes(m);
    return names;
}

// "create table name (keys..., prefix1_Enero real, ...)".
inline QString monthlyTable(const QString &name, const QStringList &keys, const QStringList &prefixes)
{
    QStringList columns = keys;
    for (const QString &prefix : prefixes)
        for (const QString &month : months())
            columns << prefix + month + QStringLiteral(" real");
    return QStringLiteral("create table ") + name + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// "insert into name (keys..., columns) values (...)" with the given month
// values (others stay null unless zeros is set, then 0).
inline QString monthlyRow(const QString &name, const QStringList &keyColumns, const QStringList &keyValues,
                          const QList<QPair<QString, double>> &values)
{
    QStringList columns = keyColumns;
    QStringList literals;
    for (const QString &value : keyValues)
        literals << (value == QLatin1String("null") ? value : QLatin1Char('\'') + value + QLatin1Char('\''));
    for (const auto &v : values) {
        columns << v.first;
        literals << QString::number(v.second, 'f', 2);
    }
    return QStringLiteral("insert into ") + name + QStringLiteral(" (") + columns.join(QLatin1Char(','))
        + QStringLiteral(") values (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The sales figures of a month for fac_neto = neto, all other months 0.
inline QList<QPair<QString, double>> salesOf(const QMap<QString, double> &netoByMonth)
{
    QList<QPair<QString, double>> values;
    for (const QString &month : months()) {
        const double neto = netoByMonth.value(month, 0);
        const double subtotal = qRound(neto / 1.18 * 100) / 100.0;
        const double costo = subtotal / 2;
        for (const auto &[name, amount] :
             QList<QPair<QString, double>>{{"fac_neto", neto}, {"fac_subtotal", subtotal}, {"fac_costo", costo}}) {
            values << qMakePair(name + QLatin1Char('_') + month, amount);
            values << qMakePair(name + QStringLiteral("_contado_") + month, amount * 0.4);
            values << qMakePair(name + QStringLiteral("_credito_") + month, amount * 0.6);
        }
    }
    return values;
}

inline QList<QPair<QString, double>> returnsOf(const QMap<QString, double> &netoByMonth)
{
    QList<QPair<QString, double>> values;
    for (const QString &month : months()) {
        const double neto = netoByMonth.value(month, 0);
        values << qMakePair(QStringLiteral("dev_neto_") + month, neto);
        values << qMakePair(QStringLiteral("dev_subtotal_") + month, qRound(neto / 1.18 * 100) / 100.0);
    }
    return values;
}

// A sales budget of total in one month (credit 60 %, cash 40 %), the other
// months 0, as the budget views give them.
inline QList<QPair<QString, double>> budgetOf(const QString &infix, const QString &month, double total)
{
    QList<QPair<QString, double>> values;
    for (const QString &m : months()) {
        const double t = m == month ? total : 0;
        values << qMakePair(QStringLiteral("total_presupuesto") + infix + m, t);
        values << qMakePair(QStringLiteral("monto_credito") + infix + m, t * 0.6);
        values << qMakePair(QStringLiteral("monto_contado") + infix + m, t * 0.4);
    }
    return values;
}

inline QList<QPair<QString, double>> incomeBudgetOf(const QString &infix, double total)
{
    QList<QPair<QString, double>> values;
    for (const QString &m : months()) {
        const double t = m == QLatin1String("Marzo") ? total : 0;
        values << qMakePair(QStringLiteral("total_presupuesto") + infix + m, t);
        values << qMakePair(QStringLiteral("monto_contado") + infix + m, t * 0.4);
        values << qMakePair(QStringLiteral("monto_inicial") + infix + m, t * 0.1);
        values << qMakePair(QStringLiteral("monto_cobro") + infix + m, t * 0.4);
        values << qMakePair(QStringLiteral("monto_mora") + infix + m, t * 0.1);
    }
    return values;
}

inline QStringList statements()
{
    const QStringList salesPrefixes{"fac_subtotal_", "fac_subtotal_contado_", "fac_subtotal_credito_",
                                    "fac_neto_",     "fac_neto_contado_",     "fac_neto_credito_",
                                    "fac_costo_",    "fac_costo_contado_",    "fac_costo_credito_"};
    const QStringList returnPrefixes{"dev_neto_", "dev_subtotal_"};
    const QStringList ciaKeys{"ano integer", "cia_codigo text", "cia_descripcion text"};
    const QStringList divKeys = ciaKeys + QStringList{"div_codigo text", "div_descripcion text"};
    const QStringList locKeys = divKeys
        + QStringList{"loc_codigo text", "loc_descripcion text", "glo_codigo text", "glo_descripcion text"};
    QStringList sql{
        "create table companias (cia_codigo text, cia_descripcion text, mon_codigo text)",
        "insert into companias values ('01','Comercial Uno','DOP'),('02','Distribuidora Dos','DOP'),"
        " ('03','Importadora Tres','USD')",
        "create table divisiones (cia_codigo text, div_codigo text, descripcion text)",
        "insert into divisiones values ('01','01','Norte'),('01','02','Sur'),('01','03','Sin Localidades'),"
        " ('02','01','Central'),('03','01','Unica')",
        "create table grupo_localidad (cia_codigo text, glo_codigo text, glo_descripcion text)",
        "insert into grupo_localidad values ('01','G1','Grupo Uno'),('01','G2','Grupo Dos')",
        "create table localidades (cia_codigo text, div_codigo text, loc_codigo text, loc_descripcion text,"
        " glo_codigo text)",
        "insert into localidades values ('01','01','L1','Beta','G2'),('01','01','L2','Alfa','G1'),"
        " ('01','02','L3','Gamma','G1'),('01','02','L4','Delta','G2')",
        "create table dias_habiles_mes (mes integer primary key, dias integer)",
        "insert into dias_habiles_mes values (1,22),(2,22),(3,21),(5,22),(6,22),(7,22),(8,22),(9,22),"
        " (10,22),(11,22),(12,22)",
    };
    sql << monthlyTable("viewfactura_resumen_mes_compania", ciaKeys, salesPrefixes)
        << monthlyTable("viewfactura_resumen_mes_division", divKeys, salesPrefixes)
        << monthlyTable("viewfactura_resumen_mes_localidad", locKeys, salesPrefixes)
        << monthlyTable("viewdevolucion_resumen_mes_compania", ciaKeys, returnPrefixes)
        << monthlyTable("viewdevolucion_resumen_mes_division", divKeys, returnPrefixes)
        << monthlyTable("viewdevolucion_resumen_mes_localidad", locKeys, returnPrefixes)
        << monthlyTable("viewpresupuesto_venta", {"cia_codigo text", "ano integer"},
                        {"total_presupuesto_", "monto_credito_", "monto_contado_"})
        << monthlyTable("viewpresupuesto_venta_division", {"cia_codigo text", "div_codigo text", "ano integer"},
                        {"total_presupuesto_division_", "monto_credito_division_", "monto_contado_division_"})
        << monthlyTable("viewpresupuesto_venta_division_localidad",
                        {"cia_codigo text", "div_codigo text", "loc_codigo text", "ano integer"},
                        {"total_presupuesto_localidad_", "monto_credito_localidad_", "monto_contado_localidad_"})
        << monthlyTable("viewpresupuesto_ingreso", {"cia_codigo text", "cia_descripcion text", "ano integer"},
                        {"total_presupuesto_", "monto_contado_", "monto_inicial_", "monto_cobro_", "monto_mora_"})
        << monthlyTable(
               "viewpresupuesto_ingreso_division",
               {"cia_codigo text", "div_codigo text", "cia_descripcion text", "div_descripcion text", "ano integer"},
               {"total_presupuesto_division_", "monto_contado_division_", "monto_inicial_division_",
                "monto_cobro_division_", "monto_mora_division_"});

    const QStringList cia{"ano", "cia_codigo", "cia_descripcion"};
    const QStringList div = cia + QStringList{"div_codigo", "div_descripcion"};
    const QStringList loc = div + QStringList{"loc_codigo", "loc_descripcion", "glo_codigo", "glo_descripcion"};
    const auto m = [](std::initializer_list<std::pair<const QString, double>> list) {
        return QMap<QString, double>(list);
    };
    // Sales.
    sql << monthlyRow("viewfactura_resumen_mes_localidad", loc,
                      {"2026", "01", "Comercial Uno", "01", "Norte", "L1", "Beta", "G2", "Grupo Dos"},
                      salesOf(m({{"Marzo", 1180}, {"Diciembre", 590}})))
        << monthlyRow("viewfactura_resumen_mes_localidad", loc,
                      {"2026", "01", "Comercial Uno", "01", "Norte", "L2", "Alfa", "G1", "Grupo Uno"},
                      salesOf(m({{"Marzo", 2360}})))
        << monthlyRow("viewfactura_resumen_mes_localidad", loc,
                      {"2026", "01", "Comercial Uno", "02", "Sur", "L3", "Gamma", "G1", "Grupo Uno"},
                      salesOf(m({{"Marzo", 118}})))
        << monthlyRow("viewfactura_resumen_mes_division", div, {"2026", "01", "Comercial Uno", "01", "Norte"},
                      salesOf(m({{"Marzo", 3540}, {"Diciembre", 590}})))
        << monthlyRow("viewfactura_resumen_mes_division", div, {"2026", "01", "Comercial Uno", "02", "Sur"},
                      salesOf(m({{"Marzo", 118}})))
        << monthlyRow("viewfactura_resumen_mes_division", div, {"2026", "02", "Distribuidora Dos", "01", "Central"},
                      salesOf(m({{"Marzo", 500}})))
        << monthlyRow("viewfactura_resumen_mes_division", div, {"2026", "03", "Importadora Tres", "01", "Unica"},
                      salesOf(m({{"Marzo", 1000}})))
        << monthlyRow("viewfactura_resumen_mes_division", div, {"2025", "01", "Comercial Uno", "01", "Norte"},
                      salesOf(m({{"Diciembre", 777}})))
        << monthlyRow("viewfactura_resumen_mes_compania", cia, {"2026", "01", "Comercial Uno"},
                      salesOf(m({{"Marzo", 3658}, {"Diciembre", 590}})))
        << monthlyRow("viewfactura_resumen_mes_compania", cia, {"2026", "02", "Distribuidora Dos"},
                      salesOf(m({{"Marzo", 500}})))
        << monthlyRow("viewfactura_resumen_mes_compania", cia, {"2026", "03", "Importadora Tres"},
                      salesOf(m({{"Marzo", 1000}})))
        << monthlyRow("viewfactura_resumen_mes_compania", cia, {"2025", "01", "Comercial Uno"},
                      salesOf(m({{"Diciembre", 777}})));
    // Returns.
    sql << monthlyRow("viewdevolucion_resumen_mes_localidad", loc,
                      {"2026", "01", "Comercial Uno", "01", "Norte", "L2", "Alfa", "G1", "Grupo Uno"},
                      returnsOf(m({{"Marzo", 100}})))
        << monthlyRow("viewdevolucion_resumen_mes_division", div, {"2026", "01", "Comercial Uno", "01", "Norte"},
                      returnsOf(m({{"Marzo", 100}})))
        << monthlyRow("viewdevolucion_resumen_mes_compania", cia, {"2026", "01", "Comercial Uno"},
                      returnsOf(m({{"Marzo", 100}})));
    // Sales budget.
    const QString loci = QStringLiteral("_localidad_");
    sql << monthlyRow("viewpresupuesto_venta_division_localidad", {"cia_codigo", "div_codigo", "loc_codigo", "ano"},
                      {"01", "01", "L1", "2026"}, budgetOf(loci, "Marzo", 1000))
        << monthlyRow("viewpresupuesto_venta_division_localidad", {"cia_codigo", "div_codigo", "loc_codigo", "ano"},
                      {"01", "02", "L1", "2026"}, budgetOf(loci, "Marzo", 500))
        << monthlyRow("viewpresupuesto_venta_division_localidad", {"cia_codigo", "div_codigo", "loc_codigo", "ano"},
                      {"01", "01", "L2", "2026"}, budgetOf(loci, "Marzo", 2000))
        << monthlyRow("viewpresupuesto_venta_division_localidad", {"cia_codigo", "div_codigo", "loc_codigo", "ano"},
                      {"01", "02", "L4", "2026"}, budgetOf(loci, "Marzo", 300))
        << monthlyRow("viewpresupuesto_venta_division", {"cia_codigo", "div_codigo", "ano"}, {"01", "01", "2026"},
                      budgetOf("_division_", "Marzo", 3000))
        << monthlyRow("viewpresupuesto_venta_division", {"cia_codigo", "div_codigo", "ano"}, {"01", "02", "2026"},
                      budgetOf("_division_", "Marzo", 800))
        << monthlyRow("viewpresupuesto_venta_division", {"cia_codigo", "div_codigo", "ano"}, {"01", "03", "2026"},
                      budgetOf("_division_", "Marzo", 50))
        << monthlyRow("viewpresupuesto_venta", {"cia_codigo", "ano"}, {"01", "2026"}, budgetOf("_", "Marzo", 3850))
        << monthlyRow("viewpresupuesto_venta", {"cia_codigo", "ano"}, {"03", "2026"}, budgetOf("_", "Marzo", 0));
    // Income budget.
    sql << monthlyRow("viewpresupuesto_ingreso", {"cia_codigo", "cia_descripcion", "ano"},
                      {"01", "Comercial Uno", "2026"}, incomeBudgetOf("_", 1000))
        << monthlyRow("viewpresupuesto_ingreso", {"cia_codigo", "cia_descripcion", "ano"},
                      {"03", "Importadora Tres", "2026"}, incomeBudgetOf("_", 0))
        << monthlyRow("viewpresupuesto_ingreso_division",
                      {"cia_codigo", "div_codigo", "cia_descripcion", "div_descripcion", "ano"},
                      {"01", "01", "Comercial Uno", "Norte", "2026"}, incomeBudgetOf("_division_", 600))
        << monthlyRow("viewpresupuesto_ingreso_division",
                      {"cia_codigo", "div_codigo", "cia_descripcion", "div_descripcion", "ano"},
                      {"01", "02", "Comercial Uno", "Sur", "2026"}, incomeBudgetOf("_division_", 400))
        << monthlyRow("viewpresupuesto_ingreso_division",
                      {"cia_codigo", "div_codigo", "cia_descripcion", "div_descripcion", "ano"},
                      {"01", "03", "Comercial Uno", "Sin Localidades", "2026"}, incomeBudgetOf("_division_", 0));
    // Actual income.
    sql << "create table viewingreso (cia_codigo text, div_codigo text, ano integer, mes integer, dia integer,"
           " cxc_monto_original real, monto_contado real, monto_inicial real, monto_cobro real, monto_mora real,"
           " cob_indicador_legal text, loc_indicador_estadisticas text)"
        << "insert into viewingreso values"
           " ('01','01',2026,3,5,100,100,0,0,0,'N','S'),"
           " ('01','01',2026,3,10,220,0,0,200,20,'N','S'),"
           " ('01','01',2026,3,10,330,0,0,300,30,'S','S'),"
           " ('01','01',2026,3,11,1000,1000,0,0,0,'N','S'),"
           " ('01','02',2026,3,1,50,0,50,0,0,'N','S'),"
           " ('01','01',2026,4,1,5000,5000,0,0,0,'N','S'),"
           " ('01','01',2025,3,1,7000,7000,0,0,0,'N','S')"
        << "create table viewdevoluciones_ventas (cia_codigo text, div_codigo text, ano integer, mes integer,"
           " dia integer, dev_neto real, dev_estado text, tdo_afecta_cxc text, loc_indicador_estadisticas text)"
        << "insert into viewdevoluciones_ventas values ('01','01',2026,3,3,10,'A','N','S'),"
           " ('01','01',2026,3,3,99,'R','N','S')"
        << "create table vwtransacciones_cxc (cia_codigo text, div_codigo text, ano integer, mes integer,"
           " dia integer, tdo_codigo text, cxc_monto_original real, cxc_mora_cobrada real,"
           " cob_indicador_legal text, cxc_estado text)"
        << "insert into vwtransacciones_cxc values ('01','01',2026,3,9,'NDC',70,7,'N','A'),"
           " ('01','01',2026,3,9,'NDC',40,4,'S','A'), ('01','01',2026,3,12,'NDC',1000,0,'N','A')";
    return sql;
}

// The setting of a forecast-window test: this database behind the data
// module's two suite connections, session company "01".
class Environment : public rbi::test::SuiteEnvironment {
public:
    Environment()
        : SuiteEnvironment([](const QString &path) { return rbi::test::runOnSqlite(path, statements()); })
    { }
};

// Chooses a list's entry by its key (and runs its change handlers).
inline void choose(rbi::ui::LookupComboBox *list, const QString &key)
{
    QVERIFY(list);
    list->setKeyValue(key);
}

inline void chooseMonth(QWidget *window, const QString &name)
{
    auto *combo = window->findChild<QComboBox *>(QStringLiteral("cbbMes"));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(name));
}

inline void setText(QWidget *window, const QString &field, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    QVERIFY2(edit, qPrintable(field));
    edit->setText(text);
}

inline void setRadio(QWidget *window, const QString &name, int index)
{
    auto *radio = window->findChild<rbi::ui::RadioGroup *>(name);
    QVERIFY2(radio, qPrintable(name));
    radio->setItemIndex(index);
}

// The rows of a data set as maps of lower-case column names.
template<typename DataSet> QList<QVariantMap> rowsOf(DataSet &ds, const QStringList &columns)
{
    QList<QVariantMap> rows;
    for (rbi::test::toFirstRow(ds); !ds.eof(); ds.next()) {
        QVariantMap row;
        for (const QString &column : columns)
            row.insert(column, ds.value(column));
        rows << row;
    }
    return rows;
}

} // namespace forecast_fixture

namespace forecast_fixture {

// The written workbook recalculated by LibreOffice, read back with the
// formulas' values (sheet `sheetIndex`). error holds why it failed; an
// empty sheet with error "sin LibreOffice" when the program is missing.
inline aging_sheet::Sheet recalculated(const QString &path, int sheetIndex = 0)
{
    aging_sheet::Sheet sheet;
    QTemporaryDir out;
    const QString converted = rbi::test::recalculated(path, out.path(), &sheet.error);
    if (converted.isEmpty())
        return sheet;
    static const char *script = R"PY(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws = wb.worksheets[int(sys.argv[2])]
rows = [[v if isinstance(v, (int, float, str)) or v is None else str(v) for v in row]
        for row in ws.iter_rows(values_only=True)]
print(json.dumps({"rows": rows}))
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), converted, QString::number(sheetIndex)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        sheet.error = QString::fromUtf8(python.readAllStandardError());
        return sheet;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue &row : root.value(QStringLiteral("rows")).toArray()) {
        QVector<QVariant> cells;
        for (const QJsonValue &value : row.toArray()) {
            if (value.isDouble())
                cells << value.toDouble();
            else if (value.isString())
                cells << value.toString();
            else
                cells << QVariant();
        }
        sheet.rows << cells;
    }
    return sheet;
}

} // namespace forecast_fixture
