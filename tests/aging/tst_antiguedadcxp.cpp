// The payables aging window driven through its widgets on the fixture of
// agingfixture.h (cut-off date 30/06/2026): the statements it composes, the
// 'CO' rule, the exported columns and rows of both shapes, the empty-result
// messages, the company check, the cut-off date checks and "Limpiar".

#include "agingfixture.h"
#include "sheetreader.h"
#include "testutil/testutil.h"

#include "common/report/datetext.h"
#include "common/ui/radiogroup.h"
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace aging_fixture;
using rbi::TFRepAntiguedadSaldosMultiCompaniasCXP;

namespace {

const QString kDetalle = QStringLiteral("AntiguedadDetalleCXP.xlsx");
// The export's heading (title, filters, date written) and a blank row come
// before the column headers.
constexpr int kHeaderRow = 4;
const QString kResumen = QStringLiteral("AntiguedadResumenCXP.xlsx");

// Expected bucket lines of the detailed statement: six age bands, each with its own numbered
// parameter :fecha1 to :fecha6, and no comma after d121mas because the "from" line follows. A due
// date 31 days before the cut-off gives 31, so it falls in d3160, not d0130.
const QStringList kBuckets{
    "case when :fecha1 - cxp_fecha_vence <= 0  then cxp_balance else 0 end as novencido,",
    "case when :fecha2 - cxp_fecha_vence between 1 and 30  then cxp_balance else 0 end as d0130,",
    "case when :fecha3 - cxp_fecha_vence between 31 and 60  then cxp_balance else 0 end as d3160,",
    "case when :fecha4 - cxp_fecha_vence between 61 and 90  then cxp_balance else 0 end as d6190,",
    "case when :fecha5 - cxp_fecha_vence between 91 and 120  then cxp_balance else 0 end as d91120,",
    "case when :fecha6 - cxp_fecha_vence >= 121 then cxp_balance else 0 end as d121mas",
};

// Wraps the expression before " as " in sum(...) and keeps the alias and any trailing comma. For
// example, "case ... end as d0130," becomes "sum(case ... end) as d0130,". That is the shape the
// summary statement expects.
QStringList summed(QStringList lines)
{
    for (QString &line : lines) {
        const int as = line.lastIndexOf(QStringLiteral(" as "));
        line = QStringLiteral("sum(") + line.left(as) + QLatin1Char(')') + line.mid(as);
    }
    return lines;
}

} // namespace

// Each test gets a new window from init(), and cleanup() deletes it; the Environment is built once
// in initTestCase and lives until cleanupTestCase.
class TestAntiguedadCxp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        // One Environment serves every test; startTest() is called on it at the start of each one.
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    void init();
    void cleanup();

    void composedStatement_data();
    void composedStatement();
    void detailedExport();
    void summaryExport();
    void emptyResult_data();
    void emptyResult();
    void companyCheck();
    void cutOffDateChecks_data();
    void cutOffDateChecks();
    void activationAndLimpiar();

private:
    // Chooses shape and order, sets the cut-off date and presses "Imprimir".
    void print(int tipo, int orden = 1, const QString &fecha = QStringLiteral("30/06/2026"));

    std::unique_ptr<Environment> m_env;
    // A QPointer, so cleanup() deletes nothing once the window is gone. detailedExport calls
    // cleanup() and init() itself, and the framework's own cleanup() then deletes the second
    // window.
    QPointer<TFRepAntiguedadSaldosMultiCompaniasCXP> m_window;
};

void TestAntiguedadCxp::init()
{
    m_env->startTest();
    m_window = new TFRepAntiguedadSaldosMultiCompaniasCXP;
    m_window->show();
}

void TestAntiguedadCxp::cleanup()
{
    delete m_window;
}

// Forwards to the fixture's imprimir; tipo 1 is the detailed shape and 0 the summary, orden 1
// orders by name and 0 by code.
void TestAntiguedadCxp::print(int tipo, int orden, const QString &fecha)
{
    imprimir(m_window, tipo, orden, fecha);
}

void TestAntiguedadCxp::composedStatement_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("orden");
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QStringList>("expected");

    // The where clause when company, two locations and currency are typed. The blank memo line
    // adds no condition, and the status code adds none. Leading spaces are compared exactly,
    // because the statement is compared line by line.
    const QStringList selectionAll{
        "where cxc.cxp_fecha <= :cxc_fecha",
        "and cxc.cia_codigo = '01'",
        "and (",
        "cxc.loc_codigo = '01'",
        "or cxc.loc_codigo = '02'",
        ")",
        " and cxc.cxp_balance > 0.05",
        "   and cxc.cxp_estado <> 'R'",
        " and cxc.mon_codigo = 'DOP'",
        "   and cxc.tdo_tipo = 'CO'",
    };
    // With no filters typed, only the fixed conditions remain: the cut-off date, balance above
    // 0.05, state not 'R' and document kind 'CO'.
    const QStringList selectionNone{
        "where cxc.cxp_fecha <= :cxc_fecha",
        " and cxc.cxp_balance > 0.05",
        "   and cxc.cxp_estado <> 'R'",
        "   and cxc.tdo_tipo = 'CO'",
    };
    // char(39) is a single quote put before pag_codigo; this is why the PAGARE cells are checked
    // with endsWith.
    const QStringList detailHead = QStringList{"select cxc.*,char(39)+cxc.pag_codigo pagcodigo,"} + kBuckets
        + QStringList{"from viewtransacciones_cxp cxc"};
    // The summary takes the descriptive columns through max and the amounts through sum. Its
    // buckets go through summed(), so they differ from the detailed ones only by the sum(...)
    // wrapping.
    const QStringList summaryHead
        = QStringList{"select cia_codigo,max(cia_descripcion) cia_descripcion,loc_codigo,",
                      "max(loc_descripcion) loc_descripcion,",
                      "sup_codigo,max(sup_nombre) sup_nombre,max(tsu_codigo) tsu_codigo,max(tsu_descripcion) tsu_descripcion,",
                      "mon_codigo,", "sum(cxp_monto_original) cxp_monto_original,sum(cxp_balance) cxp_balance,"}
        + summed(kBuckets) + QStringList{"from viewtransacciones_cxp cxc"};

    // By name, the suppliers are ordered by sup_nombre after location and company.
    QTest::newRow("detallado por nombre, todos los filtros") << 1 << 1 << true
                                                             << detailHead + selectionAll
            + QStringList{
                " order by cxc.cia_codigo,cxc.loc_descripcion,cxc.sup_nombre,cxc.tdo_codigo,cxc.cxp_codigo,cxc.cxp_item"};
    // By code, sup_codigo takes the place of sup_nombre; the rest of the order is the same.
    QTest::newRow("detallado por código, sin filtros") << 1 << 0 << false
                                                       << detailHead + selectionNone
            + QStringList{
                " order by cxc.cia_codigo,cxc.loc_descripcion,cxc.sup_codigo,cxc.tdo_codigo,cxc.cxp_codigo,cxc.cxp_item"};
    // The summary is grouped by company, location, supplier and currency, and it orders by
    // supplier code.
    QTest::newRow("resumido: el orden no cuenta") << 0 << 0 << true
                                                  << summaryHead + selectionAll
            + QStringList{"group by cia_codigo,loc_codigo,sup_codigo,mon_codigo",
                          "order by cia_codigo,loc_descripcion,sup_codigo,mon_codigo"};
}

void TestAntiguedadCxp::composedStatement()
{
    QFETCH(int, tipo);
    QFETCH(int, orden);
    QFETCH(bool, filters);
    QFETCH(QStringList, expected);

    if (filters) {
        // Only the company entry is checked for acceptance; the other fields are typed without
        // checking the result.
        QVERIFY(type(m_window, "editcia_codigo", "01"));
        // The empty middle line must be dropped, which leaves two location conditions joined by
        // "or".
        type(m_window, "mmoLocalidad", "01\n\n02");
        type(m_window, "editstc_codigo", "A"); // described, restricts nothing
        type(m_window, "editmon_codigo", "DOP");
    }
    print(tipo, orden);

    // The last statement run over the payables view, which is the one that "Imprimir" issued.
    const auto statement = m_env->lastStatementOver("viewtransacciones_cxp");
    QCOMPARE(statement.sql.split('\n'), expected);
    // Seven parameters: the six bucket dates and :cxc_fecha, all set to the same cut-off.
    QCOMPARE(statement.params.size(), 7);
    // A datetime at the start of the day: T-SQL subtracts the due dates
    // from a datetime, never from a date (Msg 402).
    for (const auto &param : statement.params)
        QCOMPARE(param.second, QVariant(QDate(2026, 6, 30).startOfDay(Qt::UTC)));
    QVERIFY(m_env->messages.errors().isEmpty());
}

void TestAntiguedadCxp::detailedExport()
{
    print(1, 1);
    // The message list is joined with '|' only to show it if the check fails.
    QVERIFY2(m_env->messages.entries.isEmpty(), qPrintable(m_env->messages.texts().join('|')));
    // aReportName holds the full path of the written file in the documents folder.
    QCOMPARE(m_window->aReportName, m_env->documents() + kDetalle);
    QVERIFY(m_env->opened.isEmpty()); // exported, not opened

    const aging_sheet::Sheet sheet = aging_sheet::read(m_env->documents() + kDetalle);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QVERIFY(!sheet.rows.isEmpty());
    QCOMPARE(sheet.rows[0].value(0).toString(), QStringLiteral("Antiguedad de Saldo Cuentas por Pagar"));
    QCOMPARE(sheet.rows[1].value(0).toString(),
             QStringLiteral("Filtros: Tipo Reporte: Detallado; Ordenado por: Nombre"));
    QVERIFY(sheet.rows[2].value(0).toString().startsWith(QStringLiteral("Emitido el ")));
    // kHeaderRow is zero-based, so the headers sit on sheet row 5. Freezing at A6 keeps rows 1 to
    // 5 (heading, blank row and headers) in view while scrolling.
    QCOMPARE(sheet.frozenAt, QStringLiteral("A6"));
    QStringList header;
    for (const QVariant &cell : sheet.rows[kHeaderRow])
        header << cell.toString();
    QCOMPARE(header, (QStringList{"COMPANIA",      "CODIGO LOCALIDAD", "LOCALIDAD",       "CODIGO TIPO SUPLIDOR",
                                  "TIPO SUPLIDOR", "CODIGO SUPLIDOR",  "NOMBRE SUPLIDOR", "TIPO DOCMTO",
                                  "DOCMTO",        "PAGARE",           "FECHA",           "FECHA VENCE",
                                  "NO VENCIDO",    "01-30 DIAS",       "31-60 DIAS",      "61-90 DIAS",
                                  "91-120 DIAS",   "MAS 121 DIAS",     "BALANCE",         "MONEDA"}));

    // Only kind 'CO', open above 0.05, not rejected, dated up to the cut-off;
    // ordered by location name, supplier name, document.
    QStringList documents;
    // Data rows start right after the header row; column 8 is DOCMTO.
    for (int r = kHeaderRow + 1; r < sheet.rows.size(); ++r)
        documents << sheet.cell(r, 8).toString();
    QCOMPARE(documents, (QStringList{"P45", "P200", "P0", "P121", "P31"}));

    struct Expected {
        QString doc;
        int bucket;
        double balance;
    };
    // The bucket is an index 0 to 5 into the six band columns starting at column 12. For example,
    // P45 with bucket 2 must show 70 in column 14, "31-60 DIAS", and 0 in the other five.
    const Expected expected[] = {{"P45", 2, 70}, {"P200", 5, 200}, {"P0", 0, 100}, {"P121", 5, 60}, {"P31", 2, 30}};
    for (const Expected &e : expected) {
        const int r = sheet.findRow(e.doc);
        QCOMPARE(sheet.cell(r, 18).toDouble(), e.balance);
        // Every band other than the expected one must be zero, so each document counts in exactly
        // one band.
        for (int b = 0; b < 6; ++b)
            QCOMPARE(sheet.cell(r, 12 + b).toDouble(), b == e.bucket ? e.balance : 0.0);
        QVERIFY(sheet.cell(r, 9).toString().endsWith(QStringLiteral("Q-") + e.doc));
        // P200 is the only document in USD; every other row is in DOP.
        QCOMPARE(sheet.cell(r, 19).toString(), QString(e.doc == QLatin1String("P200") ? "USD" : "DOP"));
    }
    const int p0 = sheet.findRow("P0");
    // P0 is due on the cut-off day: 30/06 minus 30/06 is 0, which is "<= 0", so P0 lands in NO
    // VENCIDO (bucket 0).
    QCOMPARE(sheet.cell(p0, 10).toDate(), QDate(2026, 6, 1));
    QCOMPARE(sheet.cell(p0, 11).toDate(), QDate(2026, 6, 30));
    QCOMPARE(sheet.cell(p0, 0).toString(), QStringLiteral("Comercial Uno"));
    QCOMPARE(sheet.cell(p0, 4).toString(), QStringLiteral("Locales"));

    // By code the suppliers come in code order within each location.
    cleanup();
    init();
    print(1, 0);
    const aging_sheet::Sheet byCode = aging_sheet::read(m_env->documents() + kDetalle);
    documents.clear();
    for (int r = kHeaderRow + 1; r < byCode.rows.size(); ++r)
        documents << byCode.cell(r, 8).toString();
    // By code, P200 moves to the end: within Santo Domingo its supplier S2 now follows S1. P45
    // stays first because location name still leads the order, and "Santiago" sorts before "Santo
    // Domingo".
    QCOMPARE(documents, (QStringList{"P45", "P0", "P121", "P31", "P200"}));
}

void TestAntiguedadCxp::summaryExport()
{
    // Summary shape with the default order by name, which this statement ignores.
    print(0);
    QVERIFY2(m_env->messages.entries.isEmpty(), qPrintable(m_env->messages.texts().join('|')));
    // The summary shape must not write the detailed file.
    QVERIFY(!QFile::exists(m_env->documents() + kDetalle));

    const aging_sheet::Sheet sheet = aging_sheet::read(m_env->documents() + kResumen);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QStringList header;
    // rows.value() yields an empty row when the header row is absent, so the comparison fails
    // instead of indexing out of range.
    for (const QVariant &cell : sheet.rows.value(kHeaderRow))
        header << cell.toString();
    // The summary also selects cxp_monto_original, which the file leaves out.
    QCOMPARE(header,
             (QStringList{"COMPANIA", "CODIGO LOCALIDAD", "LOCALIDAD", "CODIGO TIPO SUPLIDOR", "TIPO SUPLIDOR",
                          "CODIGO SUPLIDOR", "NOMBRE SUPLIDOR", "NO VENCIDO", "01-30 DIAS", "31-60 DIAS", "61-90 DIAS",
                          "91-120 DIAS", "MAS 121 DIAS", "BALANCE", "MONEDA"}));

    // One row per company, location and supplier: S1 has two locations.
    QCOMPARE(sheet.rows.size(), kHeaderRow + 4);
    struct Expected {
        QString location, supplier;
        QList<double> buckets;
        double balance;
    };
    // Santo Domingo S1 adds P0 100 (not due), P31 30 (31-60) and P121 60 (121 and more), which
    // gives 190. Santiago S1 is P45 alone, and S2 is P200 alone.
    const Expected expected[] = {
        {"Santiago", "S1", {0, 0, 70, 0, 0, 0}, 70},
        {"Santo Domingo", "S1", {100, 0, 30, 0, 0, 60}, 190},
        {"Santo Domingo", "S2", {0, 0, 0, 0, 0, 200}, 200},
    };
    for (int i = 0; i < 3; ++i) {
        const Expected &e = expected[i];
        // The summary rows are expected in this fixed order, right below the headers.
        const int r = kHeaderRow + 1 + i;
        QCOMPARE(sheet.cell(r, 2).toString(), e.location);
        QCOMPARE(sheet.cell(r, 5).toString(), e.supplier);
        for (int b = 0; b < 6; ++b)
            QCOMPARE(sheet.cell(r, 7 + b).toDouble(), e.buckets[b]);
        QCOMPARE(sheet.cell(r, 13).toDouble(), e.balance);
        QCOMPARE(sheet.cell(r, 14).toString(), QString(e.supplier == QLatin1String("S2") ? "USD" : "DOP"));
    }
}

void TestAntiguedadCxp::emptyResult_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("file");
    QTest::newRow("detallado") << 1 << "No se encontraron registros:1" << kDetalle;
    QTest::newRow("resumido") << 0 << "No se encontraron registros: resumen" << kResumen;
}

void TestAntiguedadCxp::emptyResult()
{
    QFETCH(int, tipo);
    QFETCH(QString, message);
    QFETCH(QString, file);
    // No document is in EUR, so both shapes find no rows.
    type(m_window, "editmon_codigo", "EUR");
    // Cleared after typing, so that only what "Imprimir" reports is compared.
    m_env->messages.clear();
    print(tipo);
    // Each shape has its own wording; note that the detailed text has no space after the colon.
    QCOMPARE(m_env->messages.messages(), QStringList{message});
    QVERIFY(m_env->messages.errors().isEmpty());
    QVERIFY(!QFile::exists(m_env->documents() + file));
    // With nothing exported, aReportName stays empty.
    QVERIFY(m_window->aReportName.isEmpty());
}

void TestAntiguedadCxp::companyCheck()
{
    // type() returns whether the entry was accepted; an accepted company code fills its
    // description.
    QVERIFY(type(m_window, "editcia_codigo", "02"));
    QCOMPARE(text(m_window, "editcompania"), QStringLiteral("Distribuidora Dos"));

    // An unknown code is refused with an error, and the description is cleared. The typed code
    // stays in the field.
    QVERIFY(!type(m_window, "editcia_codigo", "99"));
    QCOMPARE(m_env->messages.errors(), QStringList{"Compañía no encontrada."});
    QCOMPARE(text(m_window, "editcompania"), QString());
    QCOMPARE(text(m_window, "editcia_codigo"), QStringLiteral("99"));

    // Emptied: nothing is looked up, the description is cleared.
    m_env->messages.clear();
    // Blanks count as empty and are accepted without a lookup.
    QVERIFY(type(m_window, "editcia_codigo", "  "));
    QVERIFY(m_env->messages.entries.isEmpty());
    QCOMPARE(text(m_window, "editcompania"), QString());

    QVERIFY(type(m_window, "editmon_codigo", "USD"));
    QCOMPARE(text(m_window, "editmoneda"), QStringLiteral("Dólar"));
    QVERIFY(type(m_window, "editstc_codigo", "A"));
    QCOMPARE(text(m_window, "editstatus"), QStringLiteral("Activo"));
}

void TestAntiguedadCxp::cutOffDateChecks_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    // A blank date only brings a message. Dates that cannot be read bring an error that quotes the
    // text as typed.
    QTest::newRow("vacía") << "  "
                           << "Debe especificar una fecha de corte."
                           << "";
    QTest::newRow("día que no existe") << "31/02/2026"
                                       << ""
                                       << "'31/02/2026' no es una fecha válida.";
    // A two-digit year is refused; no century is guessed for it.
    QTest::newRow("año de dos cifras") << "30/06/26"
                                       << ""
                                       << "'30/06/26' no es una fecha válida.";
}

void TestAntiguedadCxp::cutOffDateChecks()
{
    QFETCH(QString, fecha);
    QFETCH(QString, message);
    QFETCH(QString, error);
    print(1, 1, fecha);
    QCOMPARE(m_env->messages.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(m_env->messages.errors(), error.isEmpty() ? QStringList{} : QStringList{error});
    // A bad cut-off date stops the run before any statement is issued or any file written.
    QVERIFY(m_env->lastStatementOver("viewtransacciones_cxp").sql.isEmpty());
    QVERIFY(!QFile::exists(m_env->documents() + kDetalle));
}

void TestAntiguedadCxp::activationAndLimpiar()
{
    // Formatted with the same dateText the window uses, so the text comparison holds.
    const QString today = rbi::report::dateText(QDate::currentDate());
    // Activating with an empty cut-off date fills in today.
    m_window->activate();
    QCOMPARE(text(m_window, "editcxc_fecha_corte"), today);
    // A date already there is kept on the next activation.
    type(m_window, "editcxc_fecha_corte", "30/06/2026");
    m_window->activate();
    QCOMPARE(text(m_window, "editcxc_fecha_corte"), QStringLiteral("30/06/2026"));

    type(m_window, "editcia_codigo", "01");
    type(m_window, "editmon_codigo", "USD");
    type(m_window, "mmoLocalidad", "01");
    // "Limpiar" only resets the cut-off date to today; company, its description, currency and
    // locations are kept.
    click(m_window, "btnLimpiar");
    QCOMPARE(text(m_window, "editcxc_fecha_corte"), today);
    QCOMPARE(text(m_window, "editcia_codigo"), QStringLiteral("01"));
    QCOMPARE(text(m_window, "editcompania"), QStringLiteral("Comercial Uno"));
    QCOMPARE(text(m_window, "editmon_codigo"), QStringLiteral("USD"));
    QCOMPARE(m_window->findChild<QPlainTextEdit *>("mmoLocalidad")->toPlainText(), QStringLiteral("01"));
}

QTEST_MAIN(TestAntiguedadCxp)
#include "tst_antiguedadcxp.moc"
