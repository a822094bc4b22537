// The receivables aging window driven through its widgets on the fixture of
// agingfixture.h (cut-off date 30/06/2026): the statements it composes, the
// bucket boundaries and the documents left out, both orders of the detailed
// shape, the summary rows with the last payment, the totals of the written
// spreadsheets, the empty-result messages, the field lookups and "Limpiar".

#include "agingfixture.h"
#include "data/dataset.h"
#include "sheetreader.h"
#include "testutil/testutil.h"

#include "common/report/datetext.h"
#include "common/ui/radiogroup.h"
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace aging_fixture;
using rbi::TFRepAntiguedadSaldosMultiCompanias;

namespace {

// Path names the window writes in the environment's documents folder: the detailed file when tipo
// is 1, the summary file for any other tipo.
const QString kDetalle = QStringLiteral("antiguedad_saldos_cxc_detalle.xlsx");
const QString kResumen = QStringLiteral("antiguedad_saldos_cxc_resumen.xlsx");
// Bucket column captions, indexed as the bucket numbers of bucketBoundaries_data: 0 is not yet due
// and 5 is 121 days or more.
const QStringList kBucketCaptions{"No Vencido", "01-30 Dias", "31-60 Dias", "61-90 Dias", "91-120 Dias", "121 y Mas"};

// Expected bucket lines of the statement, each comparing the cut-off date minus the due date in
// days. For example, a document due 30 days before the cut-off gives 30 and lands in d0130.
// Together with :cxc_fecha, the six :fechaN names are the seven parameters checked later. The last
// line has no comma because the detailed select ends its column list there.
const QStringList kBuckets{
    "case when :fecha1 - cxc_fecha_vence <= 0  then cxc_balance else 0 end as novencido,",
    "case when :fecha2 - cxc_fecha_vence between 1 and 30  then cxc_balance else 0 end as d0130,",
    "case when :fecha3 - cxc_fecha_vence between 31 and 60  then cxc_balance else 0 end as d3160,",
    "case when :fecha4 - cxc_fecha_vence between 61 and 90  then cxc_balance else 0 end as d6190,",
    "case when :fecha5 - cxc_fecha_vence between 91 and 120  then cxc_balance else 0 end as d91120,",
    "case when :fecha6 - cxc_fecha_vence >= 121 then cxc_balance else 0 end as d121mas",
};

// The written sheet with the columns of its caption row and its data rows
// (those whose key column holds a value).
struct Report {
    // When the reader fails, error is set and rows stay empty, so no caption row is found and
    // every lookup returns -1 or an invalid value.
    aging_sheet::Sheet sheet;
    // Index of the caption row, or -1 when no cell equals keyCaption. The loops below test this
    // before indexing into rows.
    int header = -1;
    // Maps caption text to column index. If two captions are equal, insert keeps the later column.
    QMap<QString, int> columns;
    // Sheet indices of the data rows, in the order they were written.
    QList<int> rows;

    // The caption row is the first holding keyCaption; data rows are those
    // whose balance is a number (group rows hold none, totals a formula).
    Report(const QString &path, const QString &keyCaption)
        : sheet(aging_sheet::read(path))
    {
        // findRow matches only string cells, so a number or date that looks like the caption never
        // counts.
        header = sheet.findRow(keyCaption);
        for (int c = 0; header >= 0 && c < sheet.rows[header].size(); ++c)
            columns.insert(sheet.rows[header][c].toString(), c);
        // With no Balance column this stays -1, cell() returns an invalid QVariant, and no row is
        // taken as data.
        const int balance = columns.value(QStringLiteral("Balance"), -1);
        for (int r = header + 1; header >= 0 && r < sheet.rows.size(); ++r) {
            // The reader returns numbers as doubles. A total's formula comes back as text, and a
            // group row has an empty cell, so neither is kept.
            if (sheet.cell(r, balance).typeId() == QMetaType::Double)
                rows << r;
        }
    }
    // An unknown caption maps to -1 and gives an invalid QVariant, which reads as 0 or an empty
    // string.
    QVariant at(int r, const QString &caption) const { return sheet.cell(r, columns.value(caption, -1)); }
    // One key per data row, in sheet order, so comparing the list checks the written order too.
    QStringList keys(const QString &caption) const
    {
        QStringList out;
        for (int r : rows)
            out << at(r, caption).toString();
        return out;
    }
    // Returns the first data row whose cell equals key. Callers treat -1 as proof that the
    // document was left out.
    int rowOf(const QString &caption, const QString &key) const
    {
        for (int r : rows) {
            if (at(r, caption).toString() == key)
                return r;
        }
        return -1;
    }
    // The row whose first non-empty cell starts with label.
    int labelRow(const QString &label) const
    {
        // Only the first non-empty cell of each row after the caption row is tested. Because of
        // startsWith, "Total general" also matches a row labelled "Total general DOP".
        for (int r = header + 1; r < sheet.rows.size(); ++r) {
            for (const QVariant &cell : sheet.rows[r]) {
                if (cell.isValid() && !cell.toString().isEmpty()) {
                    if (cell.toString().startsWith(label))
                        return r;
                    // A row whose first filled cell does not match is abandoned, so a label in a
                    // later column is ignored.
                    break;
                }
            }
        }
        return -1;
    }
};

} // namespace

// Each slot gets a new window from init() that cleanup() deletes, while one Environment serves the
// whole test case.
class TestAntiguedadCxc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test reads its output through the Python reader, so the whole case is skipped when
        // the tool is absent.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    void init();
    void cleanup();

    void composedStatement_data();
    void composedStatement();
    void bucketBoundaries_data();
    void bucketBoundaries();
    void detailedOrders_data();
    void detailedOrders();
    void summaryRows();
    void emptyResult_data();
    void emptyResult();
    void fieldLookups();
    void limpiar();

private:
    void print(int tipo, int orden = 1, const QString &fecha = QStringLiteral("30/06/2026"));

    std::unique_ptr<Environment> m_env;
    // A QPointer becomes null if the window is destroyed elsewhere, and deleting a null pointer in
    // cleanup() does nothing.
    QPointer<TFRepAntiguedadSaldosMultiCompanias> m_window;
};

void TestAntiguedadCxc::init()
{
    m_env->startTest();
    m_window = new TFRepAntiguedadSaldosMultiCompanias;
    m_window->show();
}

void TestAntiguedadCxc::cleanup()
{
    delete m_window;
}

void TestAntiguedadCxc::print(int tipo, int orden, const QString &fecha)
{
    // In these tests tipo 1 is the detailed shape and 0 the summary; orden 1 sorts by name and 0
    // by code.
    imprimir(m_window, tipo, orden, fecha);
}

void TestAntiguedadCxc::composedStatement_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("orden");
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("rows");

    // The full where clause: the two codes typed for location become an or-group, the blank line
    // between them adds no condition, and the collector O'B appears with its quote doubled. The
    // balance, state, document kind and debit conditions are present with or without filters.
    const QStringList selectionAll{
        "where cxc.cxc_fecha <= :cxc_fecha",
        "and cxc.cia_codigo = '01'",
        "and (",
        "cxc.loc_codigo = '01'",
        "or cxc.loc_codigo = '03'",
        ")",
        " and cxc.clt_codigo = 'C2'",
        " and cxc.cxc_balance > 0.05",
        "   and cxc.cxc_estado <> 'R'",
        " and cxc.mon_codigo = 'USD'",
        " and cxc.cgr_codigo = 'G2'",
        " and cxc.cob_codigo = 'O''B'",
        "   and cxc.tdo_tipo = 'FT'",
        "   and cxc.tdo_debito_credito = 'D'",
    };
    const QStringList selectionNone{
        "where cxc.cxc_fecha <= :cxc_fecha", " and cxc.cxc_balance > 0.05",         "   and cxc.cxc_estado <> 'R'",
        "   and cxc.tdo_tipo = 'FT'",        "   and cxc.tdo_debito_credito = 'D'",
    };
    // The detailed select: all columns of the view, the pag_codigo expression, the six buckets,
    // then the view.
    const QStringList detailHead = QStringList{"select cxc.*,char(39)+pag_codigo pagcodigo,"} + kBuckets
        + QStringList{"from vwtransacciones_cxc cxc"};
    // Each bucket is wrapped in sum() before its alias. For example, "case when :fecha1 ... end as
    // novencido," becomes "sum(case when :fecha1 ... end) as novencido,". The last alias gains a
    // comma because the last-payment subselect follows it.
    QStringList summedBuckets;
    for (const QString &line : kBuckets) {
        const int as = line.lastIndexOf(" as ");
        summedBuckets << "sum(" + line.left(as) + ")" + line.mid(as).replace("d121mas", "d121mas,");
    }
    // The last-payment subselect reads transacciones_cxc by company and customer only, not by
    // location, so rows of one customer at two locations show the same date.
    const QStringList summaryHead
        = QStringList{"select cia_codigo,max(cia_descripcion) cia_descripcion,loc_codigo,",
                      "max(div_codigo) div_codigo,max(div_descripcion) div_descripcion,",
                      "max(glo_codigo) glo_codigo,max(glo_descripcion) glo_descripcion,max(stc_descripcion) stc_descripcion,",
                      "max(loc_descripcion) loc_descripcion,max(cgr_codigo) cgr_codigo,max(cgr_descripcion) cgr_descripcion,",
                      "clt_codigo,max(clt_nombre_completo) clt_nombre_completo,max(cob_codigo) cob_codigo,max(cob_nombre) cob_nombre,",
                      "mon_codigo,",
                      "sum(cxc_monto_original) cxc_monto_original,sum(cxc_balance) cxc_balance,"}
        + summedBuckets
        + QStringList{"(select max(cc.cxc_fecha_ultimo_pago) from transacciones_cxc cc",
                      "where cc.cia_codigo = cxc.cia_codigo and cc.clt_codigo = cxc.clt_codigo",
                      ") cxc_fecha_ultimo_pago", "from vwtransacciones_cxc cxc"};

    // With all filters, only document U1 remains, so the detailed sheet has one data row.
    QTest::newRow("detallado por nombre, todos los filtros") << 1 << 1 << true
                                                             << detailHead + selectionAll
            + QStringList{" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_nombres,cxc.clt_apellidos,cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item"}
                                                             << 1;
    // Without filters, all 15 qualifying documents are written.
    QTest::newRow("detallado por código, sin filtros") << 1 << 0 << false
                                                       << detailHead + selectionNone
            + QStringList{" order by cxc.cia_codigo,cxc.loc_descripcion,cxc.clt_codigo,cxc.tdo_codigo,cxc.cxc_codigo,cxc.cxc_item"}
                                                       << 15;
    // Summary rows are grouped by company, location, customer and currency, and ordered by
    // customer code. This row prints with orden 0.
    QTest::newRow("resumido: el orden no cuenta") << 0 << 0 << true
                                                  << summaryHead + selectionAll
            + QStringList{"group by cia_codigo,loc_codigo,clt_codigo,mon_codigo",
                          "order by cia_codigo,loc_descripcion,clt_codigo"}
                                                  << 1;
}

void TestAntiguedadCxc::composedStatement()
{
    QFETCH(int, tipo);
    QFETCH(int, orden);
    QFETCH(bool, filters);
    QFETCH(QStringList, expected);
    QFETCH(int, rows);

    if (filters) {
        // Only the company entry is verified, because type() can refuse a company, as fieldLookups
        // shows.
        QVERIFY(type(m_window, "editcia_codigo", "01"));
        type(m_window, "mmoLocalidad", "01\n\n03");
        type(m_window, "editstc_codigo", "A"); // described, restricts nothing
        type(m_window, "editclt_codigo", "C2");
        type(m_window, "editcob_codigo", "O'B");
        type(m_window, "editmon_codigo", "USD");
        type(m_window, "editcgr_codigo", "G2");
    }
    print(tipo, orden);

    // Takes the most recent recorded statement whose SQL reads vwtransacciones_cxc.
    const auto statement = m_env->lastStatementOver("vwtransacciones_cxc");
    QCOMPARE(statement.connection, QStringLiteral("vizEziraruvav"));
    // Comparing line by line fixes the exact text, leading spaces included.
    QCOMPARE(statement.sql.split('\n'), expected);
    // Seven parameters: :cxc_fecha and :fecha1 to :fecha6.
    QCOMPARE(statement.params.size(), 7);
    // A datetime at the start of the day: T-SQL subtracts the due dates
    // from a datetime, never from a date (Msg 402).
    for (const auto &param : statement.params)
        QCOMPARE(param.second, QVariant(QDate(2026, 6, 30).startOfDay(Qt::UTC)));
    // A successful print shows no message of any kind. On failure, the joined texts are printed.
    QVERIFY2(m_env->messages.entries.isEmpty(), qPrintable(m_env->messages.texts().join('|')));
    // All the filters leave U1 only; without them every open invoice stays.
    const QString file = m_env->documents() + (tipo == 1 ? kDetalle : kResumen);
    // The detailed sheet is keyed by its Documento caption and the summary by Cliente.
    const Report report(file, tipo == 1 ? "Documento" : "Cliente");
    QCOMPARE(report.rows.size(), rows);
    // The window's report name and the last file the environment opened must both be the written
    // path. value() on an empty list gives an empty string, so the compare fails rather than
    // crashing.
    QCOMPARE(m_window->aReportName, file);
    QCOMPARE(m_env->opened.value(m_env->opened.size() - 1), file);
}

void TestAntiguedadCxc::bucketBoundaries_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("bucket"); // -1: left out
    // The day counts follow from kBuckets: 0 and below is not due, then 1–30, 31–60, 61–90,
    // 91–120, and 121 or more.
    QTest::newRow("due on the cut-off date") << "NV0" << 0;
    QTest::newRow("due after it") << "NVF" << 0;
    QTest::newRow("1 day") << "D1" << 1;
    QTest::newRow("30 days") << "D30" << 1;
    QTest::newRow("31 days") << "D31" << 2;
    QTest::newRow("60 days") << "D60" << 2;
    QTest::newRow("61 days") << "D61" << 3;
    QTest::newRow("90 days") << "D90" << 3;
    QTest::newRow("91 days") << "D91" << 4;
    QTest::newRow("120 days") << "D120" << 4;
    QTest::newRow("121 days") << "D121" << 5;
    QTest::newRow("balance 0.06") << "B06" << 0;
    // The balance must exceed 0.05, so exactly 0.05 is left out while 0.06 stays.
    QTest::newRow("balance 0.05") << "B05" << -1;
    // Documents dated after the cut-off fail cxc_fecha <= :cxc_fecha. Rejected ones fail estado <>
    // 'R'. The last two rows fail the FT kind or the debit side.
    QTest::newRow("dated after the cut-off") << "POST" << -1;
    QTest::newRow("rejected") << "ANUL" << -1;
    QTest::newRow("credit note") << "NC1" << -1;
    QTest::newRow("invoice kind on the credit side") << "FTC" << -1;
}

void TestAntiguedadCxc::bucketBoundaries()
{
    QFETCH(QString, document);
    QFETCH(int, bucket);
    print(1);
    const Report report(m_env->documents() + kDetalle, "Documento");
    // A reader failure would make every rowOf return -1, which would look like a correct
    // exclusion, so it is checked first.
    QVERIFY2(report.sheet.error.isEmpty(), qPrintable(report.sheet.error));
    const int r = report.rowOf("Documento", document);
    if (bucket < 0) {
        QCOMPARE(r, -1);
        return;
    }
    QVERIFY(r >= 0);
    const double balance = report.at(r, "Balance").toDouble();
    QVERIFY(balance > 0.05);
    // The whole balance must sit in its one bucket, with exact zeros in the other five.
    for (int b = 0; b < kBucketCaptions.size(); ++b)
        QCOMPARE(report.at(r, kBucketCaptions[b]).toDouble(), b == bucket ? balance : 0.0);
}

void TestAntiguedadCxc::detailedOrders_data()
{
    QTest::addColumn<int>("orden");
    QTest::addColumn<QStringList>("documents");
    // Company 01: location "Santiago" before "Santo Domingo"; there Alberto
    // (C2) comes before Ana (C1) by name but after her by code.
    const QStringList ana{"B06", "D1", "D120", "D121", "D30", "D31", "D60", "D61", "D90", "D91", "NV0", "NVF"};
    // By name, U1's customer sorts before the customer of the codes above; by code, after. L2 and
    // X1 keep their places in both orders.
    QTest::newRow("Nombre") << 1 << QStringList{"L2", "U1"} + ana + QStringList{"X1"};
    QTest::newRow("Código") << 0 << QStringList{"L2"} + ana + QStringList{"U1", "X1"};
}

void TestAntiguedadCxc::detailedOrders()
{
    QFETCH(int, orden);
    QFETCH(QStringList, documents);
    print(1, orden);
    // The statement's order is the data set's; the sheet keeps it within each
    // currency and writes the currencies one after the other (DOP, then U1
    // in USD), each under its own total.
    auto *qrydatos = m_window->findChild<rbi::data::DataSet *>(QStringLiteral("qrydatos"));
    QVERIFY(qrydatos);
    QStringList queried;
    qrydatos->close(); // it streams into the sheet: read the same statement again
    qrydatos->open();
    for (qrydatos->first(); !qrydatos->eof(); qrydatos->next())
        queried << qrydatos->value(QStringLiteral("cxc_codigo")).toString();
    QCOMPARE(queried, documents);
    // The sheet writes the USD block after the DOP block, so the expected sheet order is the query
    // order with U1 moved to the end.
    QStringList written = documents;
    written.removeAll(QStringLiteral("U1"));
    written << QStringLiteral("U1");
    const Report report(m_env->documents() + kDetalle, "Documento");
    QCOMPARE(report.keys("Documento"), written);

    // The written sheet: cut-off date, frozen caption row, landscape, and
    // totals that add up.
    bool cutOffShown = false;
    // The cut-off date must appear as text in some cell above the caption row.
    for (int r = 0; r < report.header; ++r) {
        for (const QVariant &cell : report.sheet.rows[r])
            cutOffShown = cutOffShown || cell.toString().contains("30/06/2026");
    }
    QVERIFY(cutOffShown);
    QCOMPARE(report.sheet.orientation, QStringLiteral("landscape"));
    // header is 0-based, so the caption row is sheet row header+1 and the pane freezes below it.
    // For example, header 5 puts the captions on row 6 and the freeze at "A7".
    QCOMPARE(report.sheet.frozenAt, QStringLiteral("A%1").arg(report.header + 2));
    QMap<QString, double> balances; // by currency
    // The six buckets of each row must add up exactly to its balance, and balances are added up
    // per currency for the total checks.
    for (int r : report.rows) {
        double buckets = 0;
        for (const QString &caption : kBucketCaptions)
            buckets += report.at(r, caption).toDouble();
        QCOMPARE(buckets, report.at(r, "Balance").toDouble());
        balances[report.at(r, "Moneda").toString()] += report.at(r, "Balance").toDouble();
    }
    // One general total per currency, never one adding pesos and dollars.
    QCOMPARE(balances.keys(), (QStringList{"DOP", "USD"}));
    const int dop = report.labelRow("Total general DOP");
    const int usd = report.labelRow("Total general USD");
    // The DOP total follows the last peso document, X1. The USD total follows U1 and comes after
    // the DOP total.
    QVERIFY(dop > report.rowOf("Documento", "X1"));
    QVERIFY(usd > report.rowOf("Documento", "U1") && usd > dop);
    // The first row starting with "Total general" is the DOP one, so no total mixing both
    // currencies comes before it.
    QCOMPARE(report.labelRow("Total general"), dop);
    // The total cell holds a formula. value() evaluates SUM or SUBTOTAL over its range, skipping
    // nested SUBTOTAL cells.
    QCOMPARE(aging_sheet::value(report.sheet, dop, report.columns.value("Balance")), balances["DOP"]);
    QCOMPARE(aging_sheet::value(report.sheet, usd, report.columns.value("Balance")), balances["USD"]);
    // Fixed amounts the fixture yields: 550.06 in pesos and 200 in dollars.
    QVERIFY(qAbs(balances["DOP"] - 550.06) < 1e-9);
    QVERIFY(qAbs(balances["USD"] - 200) < 1e-9);
}

void TestAntiguedadCxc::summaryRows()
{
    print(0, 0);
    QVERIFY2(m_env->messages.entries.isEmpty(), qPrintable(m_env->messages.texts().join('|')));
    // A summary print writes only the summary file.
    QVERIFY(!QFile::exists(m_env->documents() + kDetalle));
    QCOMPARE(m_window->aReportName, m_env->documents() + kResumen);

    const Report report(m_env->documents() + kResumen, "Cliente");
    QVERIFY2(report.sheet.error.isEmpty(), qPrintable(report.sheet.error));
    // One row per company, location and customer, ordered by company,
    // location name and customer code; C1 of company 01 has two locations,
    // both rows showing its latest payment, wherever it was made. The rows in
    // dollars (C2) come after those in pesos, under their own total.
    struct Expected {
        QString customer;
        QList<double> buckets;
        double balance;
        QDate lastPayment;
    };
    // Second row: 150.06+30+61+65+74+60 = 440.06. The peso total is 70+440.06+40 = 550.06, and
    // only that row has 60 in "121 y Mas". The C2 row has no payment: its empty cell reads as an
    // invalid QDate, which equals QDate().
    const Expected expected[] = {
        {"C1", {0, 0, 70, 0, 0, 0}, 70, QDate(2026, 6, 20)},
        {"C1", {150.06, 30, 61, 65, 74, 60}, 440.06, QDate(2026, 6, 20)},
        {"C1", {0, 40, 0, 0, 0, 0}, 40, QDate(2026, 1, 10)},
        {"C2", {0, 0, 0, 0, 0, 200}, 200, QDate()},
    };
    QCOMPARE(report.rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const int r = report.rows[i];
        const Expected &e = expected[i];
        QCOMPARE(report.at(r, "Cliente").toString(), e.customer);
        // A tolerance is used because the bucket values are sums computed by the statement.
        for (int b = 0; b < 6; ++b)
            QVERIFY2(qAbs(report.at(r, kBucketCaptions[b]).toDouble() - e.buckets[b]) < 1e-9,
                     qPrintable(QString("row %1 bucket %2").arg(i).arg(b)));
        QVERIFY(qAbs(report.at(r, "Balance").toDouble() - e.balance) < 1e-9);
        QCOMPARE(report.at(r, "Último Pago").toDate(), e.lastPayment);
    }
    const int dop = report.labelRow("Total general DOP");
    const int usd = report.labelRow("Total general USD");
    // The DOP total must fall between the third peso row and the single dollar row.
    QVERIFY(dop > report.rows[2] && dop < report.rows[3]);
    QVERIFY(usd > report.rows.last());
    const auto total = [&](int row, const char *caption) {
        return aging_sheet::value(report.sheet, row, report.columns.value(caption));
    };
    QVERIFY(qAbs(total(dop, "Balance") - 550.06) < 1e-9);
    QVERIFY(qAbs(total(dop, "121 y Mas") - 60) < 1e-9);
    QVERIFY(qAbs(total(usd, "Balance") - 200) < 1e-9);
    QVERIFY(qAbs(total(usd, "121 y Mas") - 200) < 1e-9);
}

void TestAntiguedadCxc::emptyResult_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("file");
    // The two shapes use different texts, and each is compared exactly.
    QTest::newRow("detallado") << 1 << "No se encontraron registros:1" << kDetalle;
    QTest::newRow("resumido") << 0 << "No se encontraron registros: resumen" << kResumen;
}

void TestAntiguedadCxc::emptyResult()
{
    QFETCH(int, tipo);
    QFETCH(QString, message);
    QFETCH(QString, file);
    type(m_window, "editcgr_codigo", "G9"); // unknown group: described empty, no message
    print(tipo);
    // messages() must hold exactly this one notice, and no error is raised.
    QCOMPARE(m_env->messages.messages(), QStringList{message});
    QVERIFY(m_env->messages.errors().isEmpty());
    // No file is written and the report name stays empty.
    QVERIFY(!QFile::exists(m_env->documents() + file));
    QVERIFY(m_window->aReportName.isEmpty());
}

void TestAntiguedadCxc::fieldLookups()
{
    QVERIFY(type(m_window, "editclt_codigo", "C1"));
    QCOMPARE(text(m_window, "editcliente"), QStringLiteral("Ana Pérez"));
    QVERIFY(type(m_window, "editcob_codigo", "O'B"));
    QCOMPARE(text(m_window, "editcobrador"), QStringLiteral("Otro Cobrador"));
    QVERIFY(type(m_window, "editcgr_codigo", "G1"));
    QCOMPARE(text(m_window, "editgrupo"), QStringLiteral("Mayoristas"));

    // A collector that does not exist: the validator's notice, an empty
    // description, and the code still restricts the report.
    QVERIFY(type(m_window, "editcob_codigo", "ZZ"));
    // An unknown collector gives a notice, not an error, and type() still returns true.
    QCOMPARE(m_env->messages.messages(), QStringList{"Cobrador no encontrado. Por favor verifique."});
    QCOMPARE(text(m_window, "editcobrador"), QString());
    // Cleared so that only the print's own messages remain to compare.
    m_env->messages.clear();
    print(1);
    // The unknown code is still filtered on, so nothing is found and the detailed empty notice
    // follows.
    QVERIFY(m_env->lastStatementOver("vwtransacciones_cxc").sql.contains(" and cxc.cob_codigo = 'ZZ'"));
    QCOMPARE(m_env->messages.messages(), QStringList{"No se encontraron registros:1"});

    // The company check refuses a company that does not exist.
    m_env->messages.clear();
    // An unknown company makes type() return false and records an error, not a notice.
    QVERIFY(!type(m_window, "editcia_codigo", "99"));
    QCOMPARE(m_env->messages.errors(), QStringList{"Compañía no encontrada."});
    QCOMPARE(text(m_window, "editcompania"), QString());
    // A valid company entered after the refused one fills its description again.
    QVERIFY(type(m_window, "editcia_codigo", "02"));
    QCOMPARE(text(m_window, "editcompania"), QStringLiteral("Distribuidora Dos"));
}

void TestAntiguedadCxc::limpiar()
{
    // Activation sets the cut-off date to today, written in the report's date format.
    m_window->activate();
    const QString today = rbi::report::dateText(QDate::currentDate());
    QCOMPARE(text(m_window, "editcxc_fecha_corte"), today);

    // Parallel lists: the field at index i receives the code at index i.
    const QStringList kept{"editcia_codigo", "editstc_codigo", "editcob_codigo", "editmon_codigo", "editcgr_codigo"};
    const QStringList codes{"01", "A", "CB1", "DOP", "G1"};
    for (int i = 0; i < kept.size(); ++i)
        type(m_window, kept[i], codes[i]);
    type(m_window, "mmoLocalidad", "01\n02");
    type(m_window, "editclt_codigo", "C1");
    type(m_window, "editcxc_fecha_corte", "30/06/2026");

    // "Limpiar" resets the cut-off date to today and clears the customer and its name. It keeps
    // the other codes, the company description and the location list.
    click(m_window, "btnLimpiar");
    QCOMPARE(text(m_window, "editcxc_fecha_corte"), today);
    QCOMPARE(text(m_window, "editclt_codigo"), QString());
    QCOMPARE(text(m_window, "editcliente"), QString());
    for (int i = 0; i < kept.size(); ++i)
        QCOMPARE(text(m_window, kept[i]), codes[i]);
    QCOMPARE(text(m_window, "editcompania"), QStringLiteral("Comercial Uno"));
    QCOMPARE(m_window->findChild<QPlainTextEdit *>("mmoLocalidad")->toPlainText(), QStringLiteral("01\n02"));

    // An empty cut-off date stops "Imprimir" before any statement.
    type(m_window, "editcxc_fecha_corte", "");
    m_env->messages.clear();
    click(m_window, "btnImprimir");
    // The empty date is caught before any statement, so no statement over the view is recorded.
    QCOMPARE(m_env->messages.messages(), QStringList{"Debe especificar una fecha de corte."});
    QVERIFY(m_env->lastStatementOver("vwtransacciones_cxc").sql.isEmpty());
}

// The Q_OBJECT class is declared in this file, so its moc output is included at the end.
QTEST_MAIN(TestAntiguedadCxc)
#include "tst_antiguedadcxc.moc"
