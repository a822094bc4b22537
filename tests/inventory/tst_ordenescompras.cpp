// The purchase orders report: the session defaults of the organisation
// codes, the status filters, the composed statement and the date checks.

#include "../aging/sheetreader.h"
#include "data/dataset.h"
#include "data/sqllog.h"
#include "inventoryfixture.h"
#include "testutil/testutil.h"

#include "common/ui/radiogroup.h"
#include "reports/budgets/ureporteordenescompras.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace inventory_fixture;
using rbi::TFReporteOrdenesCompras;

namespace {

const QString kArchivo = QStringLiteral("Reporte de ordenes de compras detallado.xlsx");

// Collects the tri_codigo of every row with an "O" prefix and sorts the list, so the checks do not
// depend on the order the statement returns rows in; a code that appears on several rows is kept
// once per row, and the sort is by text, so "O10" would come before "O2".
QStringList ordenes(rbi::data::DataSet &q)
{
    QStringList out;
    // toFirstRow rewinds the data set first, so a data set that an earlier call already read to
    // the end is still read in full.
    for (rbi::test::toFirstRow(q); !q.eof(); q.next())
        out << QStringLiteral("O") + q.value(QStringLiteral("tri_codigo")).toString();
    out.sort();
    return out;
}

} // namespace

// Each test gets a new report window and a fresh start of the shared Environment; the Environment
// itself is built once for the whole class and dropped at the end.
class TestOrdenesCompras : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The suite is skipped before any Environment is built when the Python tool is not
        // available.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    void init()
    {
        // startTest runs before the window is built, so the window starts from the test's own
        // state and not from the previous test's.
        m_env->startTest();
        m_window = new TFReporteOrdenesCompras;
        m_window->show();
    }
    // m_window is a QPointer, so if the window was already destroyed it reads as null and the
    // delete does nothing.
    void cleanup() { delete m_window; }

    void sessionDefaults();
    void statusFilters_data();
    void statusFilters();
    void composedStatement();
    void emptyDates_data();
    void emptyDates();
    void writtenFile();

private:
    // Chooses the status, types both dates and presses Imprimir; the default dates cover the whole
    // of 2026. The status index follows statusFilters_data: 0 Todas, 1 Recibidas, 2 Pendientes, 3
    // Canceladas.
    void print(int status, const QString &desde = QStringLiteral("01/01/2026"),
               const QString &hasta = QStringLiteral("31/12/2026"));
    std::unique_ptr<Environment> m_env;
    QPointer<TFReporteOrdenesCompras> m_window;
};

void TestOrdenesCompras::print(int status, const QString &desde, const QString &hasta)
{
    m_window->findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgStatus"))->setItemIndex(status);
    type(m_window, QStringLiteral("edittri_fechad"), desde);
    type(m_window, QStringLiteral("edittri_fechah"), hasta);
    // Drains the statement log before the click, so statements logged while the dates were typed
    // are not counted; composedStatement relies on this when it expects exactly two statements.
    m_env->takeStatements();
    click(m_window, QStringLiteral("btnImprimir"));
}

void TestOrdenesCompras::sessionDefaults()
{
    // Activation fills the company and division codes and names from the session and leaves the
    // global and locality codes empty.
    m_window->activate();
    QCOMPARE(text(m_window, QStringLiteral("editcia_codigo")), QStringLiteral("01"));
    QCOMPARE(text(m_window, QStringLiteral("editcompania")), QStringLiteral("Comercial Uno"));
    QCOMPARE(text(m_window, QStringLiteral("editdiv_codigo")), QStringLiteral("D1"));
    QCOMPARE(text(m_window, QStringLiteral("editdivision")), QStringLiteral("Tiendas"));
    QCOMPARE(text(m_window, QStringLiteral("editglo_codigo")), QString());
    QCOMPARE(text(m_window, QStringLiteral("editloc_codigo")), QString());

    // Cleared and printed at once: every company; the next activation puts
    // the session's company back.
    type(m_window, QStringLiteral("editcia_codigo"), QString());
    type(m_window, QStringLiteral("editdiv_codigo"), QString());
    // With both codes empty there is no company or division restriction, so O6 is listed here but
    // not after the session's defaults come back.
    print(0);
    QCOMPARE(ordenes(m_window->qryReporte), (QStringList{"O1", "O2", "O4", "O5", "O6"}));
    m_window->activate();
    QCOMPARE(text(m_window, QStringLiteral("editcia_codigo")), QStringLiteral("01"));
    QCOMPARE(text(m_window, QStringLiteral("editdiv_codigo")), QStringLiteral("D1"));
    print(0);
    // The same print under the restored 01/D1 defaults drops only O6.
    QCOMPARE(ordenes(m_window->qryReporte), (QStringList{"O1", "O2", "O4", "O5"}));
}

void TestOrdenesCompras::statusFilters_data()
{
    QTest::addColumn<int>("status");
    // "line" is the extra clause the status adds to the statement; it is empty for Todas, which
    // adds no third line.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Todas") << 0 << QString() << QStringList{"O1", "O2", "O4", "O5", "O6"};
    QTest::newRow("Recibidas") << 1 << "and dti_cantidad_recibida > 0" << QStringList{"O1", "O2"};
    QTest::newRow("Pendientes") << 2 << "and dti_cantidad_pendiente > 0" << QStringList{"O2", "O4", "O6"};
    QTest::newRow("Canceladas") << 3 << "and dti_cantidad_cancelada > 0" << QStringList{"O4", "O5"};
}

void TestOrdenesCompras::statusFilters()
{
    QFETCH(int, status);
    QFETCH(QString, line);
    QFETCH(QStringList, expected);

    print(status);
    QCOMPARE(m_env->messages.texts(), QStringList());
    // lastOver gives the lines of the latest statement over the view, split at line breaks.
    const QStringList lines = m_env->lastOver(QStringLiteral("vieworden_compra_detalle"));
    QStringList expectedLines{"select * from vieworden_compra_detalle",
                              "where tri_fecha between :fechainicio and :fechafin"};
    if (!line.isEmpty())
        expectedLines << line;
    QCOMPARE(lines, expectedLines);
    QCOMPARE(ordenes(m_window->qryReporte), expected);
}

void TestOrdenesCompras::composedStatement()
{
    const auto set = [this](const char *field, const QString &value) {
        // setText sets the text directly, without the simulated typing that type() performs.
        m_window->findChild<QLineEdit *>(QString::fromLatin1(field))->setText(value);
    };
    set("editcia_codigo", QStringLiteral("01"));
    set("editdiv_codigo", QStringLiteral("D1"));
    set("editglo_codigo", QStringLiteral("G1"));
    set("editloc_codigo", QStringLiteral("L2"));
    set("editsup_codigo", QStringLiteral("O'B"));
    set("editart_codigo", QStringLiteral("A2"));
    print(3);
    // The heading's company is looked up first; then the one report statement.
    const QVector<rbi::data::LoggedStatement> sent = m_env->takeStatements();
    // Two statements are expected: the company lookup for the heading first, then the report.
    QCOMPARE(sent.size(), 2);
    QVERIFY2(sent.first().sql.contains(QLatin1String("companias")), qPrintable(sent.first().sql));
    QCOMPARE(
        sent.last().sql.split(QLatin1Char('\n')),
        (QStringList{"select * from vieworden_compra_detalle", "where tri_fecha between :fechainicio and :fechafin",
                     "and cia_codigo = '01'", "and div_codigo = 'D1'", "and glo_codigo = 'G1'", "and loc_codigo = 'L2'",
                     "and sup_codigo = 'O''B'", "and art_codigo = 'A2'", "and dti_cantidad_cancelada > 0"}));
    // The dates are bound as parameters and not written into the text: index 0 holds the start
    // (01/01/2026 becomes 2026-01-01) and index 1 holds the end.
    QCOMPARE(sent.last().params.value(0).second.toDate(), QDate(2026, 1, 1));
    QCOMPARE(sent.last().params.value(1).second.toDate(), QDate(2026, 12, 31));
    // Of the canceled orders (O4, O5), only O5 also matches every code filter set above.
    QCOMPARE(ordenes(m_window->qryReporte), QStringList{"O5"});

    // Start after end: nothing qualifies; the file is written all the same.
    print(0, QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"));
    QCOMPARE(ordenes(m_window->qryReporte), QStringList());
    QCOMPARE(m_env->messages.texts(), QStringList());
    QVERIFY(QFile::exists(m_env->documents() + kArchivo));
}

void TestOrdenesCompras::emptyDates_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("focus");
    // The start is a single space, so a blank-only field counts as empty in the same way as "".
    QTest::newRow("no start") << " "
                              << "31/12/2026"
                              << "edittri_fechad";
    QTest::newRow("no end") << "01/01/2026"
                            << ""
                            << "edittri_fechah";
}

void TestOrdenesCompras::emptyDates()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, focus);
    print(0, desde, hasta);
    QCOMPARE(m_env->messages.texts(),
             QStringList{QStringLiteral("STOP!!! Debe digitar una fecha de inicio y una fecha de fin")});
    // When no widget has focus, the fallback makes the comparison pass, so this only fails when
    // focus sits on some other widget.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : focus, focus);
    QVERIFY(m_env->statementsOver(QStringLiteral("vieworden_compra_detalle")).isEmpty());
    // The check stops the run before the report statement is sent and before the workbook is
    // written.
    QVERIFY(!QFile::exists(m_env->documents() + kArchivo));
}

void TestOrdenesCompras::writtenFile()
{
    // Status 2 (Pendientes) lists orders 2, 4 and 6, the same set that statusFilters expects.
    print(2);
    const aging_sheet::Sheet sheet = aging_sheet::read(m_env->documents() + kArchivo);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QVERIFY(sheet.findRow(QStringLiteral("DESDE EL 01/01/2026 HASTA EL 31/12/2026")) > 0);
    // The heading names the filters, the dates once each.
    const QString filtros
        = sheet.cell(sheet.findRow(QStringLiteral("DESDE EL 01/01/2026 HASTA EL 31/12/2026")) + 2, 0).toString();
    QCOMPARE(filtros,
             QStringLiteral("Filtros: Fecha Inicio: 01/01/2026; Fecha Fin: 31/12/2026; "
                            "Status: Pendientes; Formato: Detalle"));
    const int header = sheet.findRow(QStringLiteral("Pendiente"));
    const int pendiente = sheet.findColumn(header, QStringLiteral("Pendiente"));
    const int total = sheet.findRow(QStringLiteral("Total general"));
    const int orden = sheet.findColumn(header, QStringLiteral("Orden"));
    QStringList listed;
    // Only rows between the column header and the "Total general" row that have an order number
    // are read, so blank cells in that column are skipped.
    for (int r = header + 1; r < total; ++r)
        if (sheet.cell(r, orden).isValid())
            listed << sheet.cell(r, orden).toString() + QLatin1Char(':') + sheet.cell(r, pendiente).toString();
    listed.sort();
    // Each entry is order:pending quantity; for example "2:6" is order 2 with 6 pending.
    QCOMPARE(listed, (QStringList{"2:6", "4:4", "6:3"}));
    // The total is written as a SUBTOTAL(9, …) formula, which sums the column, not as a fixed
    // number.
    QVERIFY(sheet.cell(total, pendiente).toString().startsWith(QStringLiteral("=SUBTOTAL(9,")));
}

QTEST_MAIN(TestOrdenesCompras)
#include "tst_ordenescompras.moc"
