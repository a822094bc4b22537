// The suggested purchase order: the twelve periods from the start date, the
// end date that follows the start, the sales per period, the stock counted
// once per item and warehouse, the quantities in transit and the company and
// division lists.

#include "../aging/sheetreader.h"
#include "data/dataset.h"
#include "data/sqllog.h"
#include "inventoryfixture.h"
#include "testutil/testutil.h"

#include "common/report/lookupchain.h"
#include "common/report/reportsql.h"
#include "common/ui/lookupcombo.h"
#include "reports/budgets/ureppedidosugerido.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace inventory_fixture;
using rbi::Tfreppedidosugerido;

namespace {

// The workbook the report writes into the documents folder; the tests read it back or check that
// it is absent.
const QString kArchivo = QStringLiteral("Reporte pedido sugerido.xlsx");

// The rows of the last run, keyed "cia/alm/art".
QMap<QString, QVariantMap> resultado(rbi::data::DataSet &q)
{
    QMap<QString, QVariantMap> out;
    for (rbi::test::toFirstRow(q); !q.eof(); q.next()) {
        QVariantMap row;
        // Only these columns are copied for each row: stock, transit, the division, two period
        // labels, and the sales of periods 1, 2, 3 and 12.
        for (const char *name : {"ara_existencia", "cantidad_transito", "costo_transito", "div_codigo", "Periodo1",
                                 "Periodo12", "fac_cantidad_periodo1", "fac_neto_periodo1", "fac_costo_periodo1",
                                 "fac_cantidad_periodo12", "fac_cantidad_periodo2", "fac_cantidad_periodo3"})
            row[QString::fromLatin1(name)] = q.value(QString::fromLatin1(name));
        // QMap keeps its keys sorted, so keys() comes back in code order; a second row with the
        // same company, warehouse and item would replace the first, so size() counts distinct
        // combinations.
        out.insert(q.value(QStringLiteral("cia_codigo")).toString() + QLatin1Char('/')
                       + q.value(QStringLiteral("alm_codigo")).toString() + QLatin1Char('/')
                       + q.value(QStringLiteral("art_codigo")).toString(),
                   row);
    }
    return out;
}

} // namespace

// Each test gets a new window over the shared Environment, with the same setup and teardown as the
// purchase orders tests.
class TestPedidoSugerido : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    void init()
    {
        m_env->startTest();
        m_window = new Tfreppedidosugerido;
        m_window->show();
    }
    void cleanup() { delete m_window; }

    void periods_data();
    void periods();
    void salesStockAndTransit();
    void composedStatement();
    void companyChangeClearsDivision();
    void emptyDates();
    void monthsCount_data();
    void monthsCount();

private:
    std::unique_ptr<Environment> m_env;
    QPointer<Tfreppedidosugerido> m_window;
};

void TestPedidoSugerido::periods_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("months");

    // Each row gives a start date, the end date the window must derive from it, the twelve period
    // labels and the month number of each period. The first label is the start's month even when
    // the start falls mid-month, for example 15/11/2023 gives "Noviembre-2023" and an end of
    // 14/11/2024.
    QTest::newRow("July") << "01/07/2022"
                          << "30/06/2023"
                          << QStringList{"Julio-2022",     "Agosto-2022",    "Septiembre-2022", "Octubre-2022",
                                         "Noviembre-2022", "Diciembre-2022", "Enero-2023",      "Febrero-2023",
                                         "Marzo-2023",     "Abril-2023",     "Mayo-2023",       "Junio-2023"}
                          << QStringList{"7", "8", "9", "10", "11", "12", "1", "2", "3", "4", "5", "6"};
    QTest::newRow("November wraps the year")
        << "15/11/2023"
        << "14/11/2024" << QStringList{"Noviembre-2023", "Diciembre-2023", "Enero-2024",      "Febrero-2024",
                                       "Marzo-2024",     "Abril-2024",     "Mayo-2024",       "Junio-2024",
                                       "Julio-2024",     "Agosto-2024",    "Septiembre-2024", "Octubre-2024"}
        << QStringList{"11", "12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // A start on 29 February expects 28/02/2025 as the end, with Febrero-2024 as the first period.
    QTest::newRow("leap day") << "29/02/2024"
                              << "28/02/2025"
                              << QStringList{"Febrero-2024", "Marzo-2024",     "Abril-2024",     "Mayo-2024",
                                             "Junio-2024",   "Julio-2024",     "Agosto-2024",    "Septiembre-2024",
                                             "Octubre-2024", "Noviembre-2024", "Diciembre-2024", "Enero-2025"}
                              << QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1"};
}

void TestPedidoSugerido::periods()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, months);

    // Leaving "Desde Fecha" sets "Hasta Fecha" a year later less one day.
    QVERIFY(type(m_window, QStringLiteral("editdesdefecha"), desde));
    QCOMPARE(text(m_window, QStringLiteral("edithastafecha")), hasta);
    // btn1 runs the report.
    click(m_window, QStringLiteral("btn1"));
    QCOMPARE(m_env->messages.texts(), QStringList());
    QCOMPARE(m_window->aPeriodo, labels);
    QCOMPARE(m_window->aMes, months);

    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    for (int i = 1; i <= 12; ++i) {
        // Each period must appear as its quoted label followed by the net sales of its month
        // number. For example, with i = 1 in the July row, "'Julio-2022' Periodo1," is followed by
        // "sum(case mes when 7 then fac.dfa_neto else 0 end) fac_neto_periodo1,". Index 0 is
        // rejected because the statement's first lines are not period lines.
        const int at = lines.indexOf(QStringLiteral("'%1' Periodo%2,").arg(labels[i - 1]).arg(i));
        QVERIFY2(at > 0, qPrintable(labels[i - 1]));
        QCOMPARE(lines.value(at + 1),
                 QStringLiteral("sum(case mes when %1 then fac.dfa_neto else 0 end) fac_neto_periodo%2,")
                     .arg(months[i - 1])
                     .arg(i));
    }
    // The column headers of the file carry the labels.
    const aging_sheet::Sheet sheet = aging_sheet::read(m_env->documents() + kArchivo);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    const int header = sheet.findRow(QStringLiteral("Código"));
    QVERIFY(header > 0);
    QVERIFY(sheet.findColumn(header, labels.first()) > 0);
    QVERIFY(sheet.findColumn(header, labels.last()) > sheet.findColumn(header, labels.first()));
    // The cell just above the header row, in column 2, holds the number of months of the range.
    QCOMPARE(sheet.cell(header - 1, 2).toDouble(), 12.0); // "cantidadmeses"
}

void TestPedidoSugerido::salesStockAndTransit()
{
    type(m_window, QStringLiteral("editdesdefecha"), QStringLiteral("01/07/2022"));
    click(m_window, QStringLiteral("btn1"));
    const QMap<QString, QVariantMap> rows = resultado(m_window->qryRepLocalidad);
    // No company is chosen here, so every company's rows are listed, 02/W1/B1 included.
    QCOMPARE(rows.keys(),
             (QStringList{"01/W1/A1", "01/W1/A3", "01/W1/A4", "01/W1/A5", "01/W2/A1", "01/W3/A2", "02/W1/B1"}));

    const QVariantMap a1 = rows.value(QStringLiteral("01/W1/A1"));
    // Three sales lines join the item: its stock is still 10, not 30.
    QCOMPARE(a1["ara_existencia"].toDouble(), 10.0);
    // July 2022: 3 - 1 returned + 1; net 300 + 100; cost 200 - 50 + 70.
    QCOMPARE(a1["fac_cantidad_periodo1"].toDouble(), 3.0);
    QCOMPARE(a1["fac_neto_periodo1"].toDouble(), 400.0);
    QCOMPARE(a1["fac_costo_periodo1"].toDouble(), 220.0);
    // June 2023; the voided line (August) and the related party's (September) are left out.
    QCOMPARE(a1["fac_cantidad_periodo12"].toDouble(), 4.0);
    QCOMPARE(a1["fac_cantidad_periodo2"].toDouble(), 0.0);
    QCOMPARE(a1["fac_cantidad_periodo3"].toDouble(), 0.0);
    QCOMPARE(a1["Periodo1"].toString(), QStringLiteral("Julio-2022"));
    // Every open line of the item in the warehouse, whatever its date: 6 + 4 + 1.
    QCOMPARE(a1["cantidad_transito"].toDouble(), 11.0);
    // The transit cost is quantity times unit cost for each open line: 660 + 400 + 100 = 1160.
    QCOMPARE(a1["costo_transito"].toDouble(), 6 * 110.0 + 4 * 100.0 + 100.0);

    // Without sales: listed once with zeros; without open orders: no transit.
    const QVariantMap w2 = rows.value(QStringLiteral("01/W2/A1"));
    QCOMPARE(w2["ara_existencia"].toDouble(), 5.0);
    QCOMPARE(w2["fac_cantidad_periodo1"].toDouble(), 0.0);
    // The transit value is a sum over a subquery; with no matching lines the SQL sum is NULL, not
    // 0.
    QVERIFY(w2["cantidad_transito"].isNull());
    QCOMPARE(rows.value(QStringLiteral("02/W1/B1"))["cantidad_transito"].toDouble(), 3.0);
}

void TestPedidoSugerido::composedStatement()
{
    type(m_window, QStringLiteral("editdesdefecha"), QStringLiteral("01/07/2022"));
    m_window->lookups.dblcompania->setKeyValue(QStringLiteral("01"));
    m_window->lookups.dbldivision->setKeyValue(QStringLiteral("D1"));
    m_env->takeStatements();
    click(m_window, QStringLiteral("btn1"));

    const QVector<rbi::data::LoggedStatement> sent = m_env->takeStatements();
    // The log was drained before the click, so this single statement is the report.
    QCOMPARE(sent.size(), 1);
    const QStringList lines = sent.first().sql.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 11 + 48 + 20);
    // Stock is taken as max per group, not sum, so several joined sales lines do not multiply it.
    QCOMPARE(lines.value(9), QStringLiteral("max(ara.color) color,max(ara.ara_existencia) ara_existencia,"));
    QCOMPARE(
        lines.value(11 + 2),
        QStringLiteral(
            "sum(case mes when 7 then fac.dfa_costo_total-fac.dfa_costo_devuelto else 0 end) fac_costo_periodo1,"));
    QCOMPARE(
        lines.value(11 + 47),
        QStringLiteral(
            "sum(case mes when 6 then fac.dfa_cantidad-fac.dfa_cantidad_devuelta else 0 end) fac_cantidad_periodo12,"));
    // The sales filters (dates, status, related party) sit in the left join's on clause and not in
    // the where clause, so an item without qualifying sales still gets one row with zero sales.
    QCOMPARE(lines.mid(59),
             (QStringList{
                 "(select sum(ord.dti_cantidad_pendiente) from vieworden_compra_detalle ord",
                 "where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and",
                 "ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo",
                 ") cantidad_transito,",
                 "(select sum(ord.dti_cantidad_pendiente*ord.dti_costo_unitario) from vieworden_compra_detalle ord",
                 "where ord.cia_codigo = ara.cia_codigo and ord.div_codigo = ara.div_codigo and",
                 "ara.alm_codigo = ord.alm_codigo and ara.art_codigo = ord.art_codigo",
                 ") costo_transito",
                 " from viewarticulos_almacen ara left join",
                 "vwfacturas_detalle fac on",
                 "ara.cia_codigo = fac.cia_codigo and ara.art_codigo = fac.art_codigo",
                 "and ara.alm_codigo = fac.alm_codigo",
                 "and fac.fac_fecha between :desdefecha and :hastafecha",
                 "and fac.fac_estado = 'A'",
                 "and fac.cgr_indicador_relacionado <> 'S'",
                 "where 1=1",
                 "and ara.cia_codigo = '01'",
                 "and ara.div_codigo = 'D1'",
                 "group by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo",
                 "order by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo",
             }));
    const auto &params = sent.first().params;
    QCOMPARE(params.size(), 2);
    QCOMPARE(params[0].second.toDate(), QDate(2022, 7, 1));
    // The end parameter is the derived 30/06/2023, not anything typed.
    QCOMPARE(params[1].second.toDate(), QDate(2023, 6, 30));
    // The restriction to 01 and D1 leaves six rows: the unfiltered seven less 02/W1/B1.
    QCOMPARE(resultado(m_window->qryRepLocalidad).size(), 6);
}

void TestPedidoSugerido::companyChangeClearsDivision()
{
    type(m_window, QStringLiteral("editdesdefecha"), QStringLiteral("01/07/2022"));
    m_window->lookups.dblcompania->setKeyValue(QStringLiteral("01"));
    m_window->lookups.dbldivision->setKeyValue(QStringLiteral("D1"));
    // Choosing a division only takes effect after a company is chosen.
    QVERIFY(m_window->lookups.divisionChosen());
    // Another company: the division of the previous one no longer restricts.
    m_window->lookups.dblcompania->setKeyValue(QStringLiteral("02"));
    QVERIFY(!m_window->lookups.divisionChosen());
    m_env->takeStatements();
    click(m_window, QStringLiteral("btn1"));
    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    QVERIFY(lines.contains(QStringLiteral("and ara.cia_codigo = '02'")));
    // No division condition of any form is left in the statement.
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("ara.div_codigo = ")));
    QCOMPARE(resultado(m_window->qryRepLocalidad).keys(), QStringList{"02/W1/B1"});

    // "Limpiar" chooses nothing (-1): every company again.
    click(m_window, QStringLiteral("btn2"));
    QVERIFY(!m_window->lookups.companyChosen());
    // Limpiar also empties the start date.
    QCOMPARE(text(m_window, QStringLiteral("editdesdefecha")), QString());
}

void TestPedidoSugerido::emptyDates()
{
    // An empty date: focus on it and a message that names it, nothing run.
    click(m_window, QStringLiteral("btn1"));
    QVERIFY(m_env->statementsOver(QStringLiteral("viewarticulos_almacen")).isEmpty());
    QCOMPARE(m_env->messages.messages(), QStringList{QStringLiteral("Debe digitar la fecha \"Desde Fecha\".")});
    QVERIFY(!QFile::exists(m_env->documents() + kArchivo));
    // setText fills the start without the simulated leave, so the end stays empty and the next
    // click complains about it.
    m_window->findChild<QLineEdit *>(QStringLiteral("editdesdefecha"))->setText(QStringLiteral("01/07/2022"));
    click(m_window, QStringLiteral("btn1"));
    QVERIFY(m_env->statementsOver(QStringLiteral("viewarticulos_almacen")).isEmpty());
    // Messages accumulate, so the new message is the second one, at index 1.
    QCOMPARE(m_env->messages.messages().value(1), QStringLiteral("Debe digitar la fecha \"Hasta Fecha\"."));
    // The list is cleared so that the error count below covers only the next run.
    m_env->messages.clear();
    // A text that is no date stops the run with a message.
    type(m_window, QStringLiteral("edithastafecha"), QStringLiteral("31/02/2023"));
    click(m_window, QStringLiteral("btn1"));
    QCOMPARE(m_env->messages.errors().size(), 1);
    QVERIFY(m_env->statementsOver(QStringLiteral("viewarticulos_almacen")).isEmpty());
}

void TestPedidoSugerido::monthsCount_data()
{
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::addColumn<int>("meses");
    // The count covers calendar months inclusively, so July 2022 to June 2023 gives 12 and a
    // single day gives 1. Reversed arguments give the same count as ordered ones.
    QTest::newRow("a year") << QDate(2022, 7, 1) << QDate(2023, 6, 30) << 12;
    QTest::newRow("one day") << QDate(2022, 7, 1) << QDate(2022, 7, 1) << 1;
    QTest::newRow("reversed") << QDate(2023, 6, 30) << QDate(2022, 7, 1) << 12;
    QTest::newRow("two years") << QDate(2022, 1, 1) << QDate(2023, 12, 31) << 24;
}

void TestPedidoSugerido::monthsCount()
{
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    QFETCH(int, meses);
    QCOMPARE(Tfreppedidosugerido::cantidadMeses(desde, hasta), meses);
}

QTEST_MAIN(TestPedidoSugerido)
#include "tst_pedidosugerido.moc"
