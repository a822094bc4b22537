// Long report runs under the user's eye, on the aging windows and a fixture
// database grown to many thousand rows: a long query stops when the run is
// cancelled and the connection goes on working; cancelling a long fill or
// export leaves the previous file as it was and no temporary file behind; a
// second click during a run does nothing; the keyboard walks a report window
// in screen order.

#include "agingfixture.h"

#include "common/datamodulo.h"
#include "common/report/reportrun.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/progress.h"
#include "output/gridexport.h"
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace aging_fixture;

namespace {

const QString kDetalleCxc = QStringLiteral("antiguedad_saldos_cxc_detalle.xlsx");
const QString kDetalleCxp = QStringLiteral("AntiguedadDetalleCXP.xlsx");
const QByteArray kPrevious("the previous report");

// A progress observer that asks to cancel on its n-th call.
class CancelOnCall : public rbi::data::ProgressObserver {
public:
    explicit CancelOnCall(int n)
        : m_n(n)
    { }
    bool progress(const QString &what, qint64, qint64) override
    {
        texts << what;
        if (++calls >= m_n)
            m_cancelled = true;
        return !m_cancelled;
    }
    bool cancelled() const override { return m_cancelled; }

    int calls = 0;
    QStringList texts;

private:
    int m_n;
    bool m_cancelled = false;
};

// Looks for the run's progress dialog every few milliseconds and hands it to
// act, which returns true once it is done with it.
class DialogWatch {
public:
    explicit DialogWatch(QWidget *window, std::function<bool(QProgressDialog *)> act)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [window, act, this] {
            for (QProgressDialog *dialog : window->findChildren<QProgressDialog *>()) {
                if (!dialog->isVisible())
                    continue;
                labels << dialog->labelText();
                if (act(dialog))
                    m_timer.stop();
            }
        });
        m_timer.start(5);
    }

    QStringList labels;

private:
    QTimer m_timer;
};

// Presses the dialog's "Cancelar", as the user would.
void pressCancel(QProgressDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Cancelar"))
            button->click();
    }
}

// The files of the documents folder.
QStringList documentFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestReportRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cancelledQuery();
    void cancelledExport();
    void cancelledFill_data();
    void cancelledFill();
    void secondClickDuringRun();
    void tabOrder_data();
    void tabOrder();

private:
    std::unique_ptr<Environment> m_env;
    QPointer<QWidget> m_window;
};

void TestReportRun::initTestCase()
{
    m_env = std::make_unique<Environment>();
    // Every document repeated 6,000 times (about 80,000 receivable and
    // 54,000 payable rows): long enough to watch a run and cancel it. Written
    // straight through SQLite, beside the program's connections.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grow"));
        db.setDatabaseName(QDir(qEnvironmentVariable("DUVUVOD_HOME")).filePath(QStringLiteral("suite.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *table : {"vwtransacciones_cxc", "viewtransacciones_cxp"}) {
            QVERIFY2(query.exec(QStringLiteral(
                                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5999) "
                                    "insert into %1 select t.* from %1 t, n")
                                    .arg(QLatin1String(table))),
                     qPrintable(query.lastError().text()));
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    rbi::report::ReportRun::setDialogDelay(0);
}

void TestReportRun::cleanupTestCase()
{
    rbi::report::ReportRun::setDialogDelay(500);
    m_env.reset();
}

void TestReportRun::init()
{
    m_env->startTest();
}

void TestReportRun::cleanup()
{
    delete m_window;
}

void TestReportRun::cancelledQuery()
{
    rbi::data::DataSet q(QStringLiteral("qryLarga"), &rbi::dm().vizEziraruvav);
    q.setSql({QStringLiteral("select count(*) n from vwtransacciones_cxc a, vwtransacciones_cxc b"),
              QStringLiteral("where a.cxc_balance > b.cxc_balance")});
    CancelOnCall watch(3);
    {
        rbi::data::ProgressScope scope(&watch);
        QVERIFY_THROWS_EXCEPTION(rbi::Cancelled, q.open());
    }
    QCOMPARE(watch.calls, 3);
    QCOMPARE(watch.texts.first(), QStringLiteral("Consultando…"));
    QVERIFY(!q.isActive());

    // The connection goes on working, and without an observer nothing is interrupted.
    q.setSql({QStringLiteral("select count(*) n from vwtransacciones_cxc where cxc_balance > 1000000")});
    q.open();
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 0);
}

void TestReportRun::cancelledExport()
{
    // The grid export on its own: it reports its rows and stops when cancelled.
    rbi::data::DataSet q(QStringLiteral("qryTodo"), &rbi::dm().vizEziraruvav);
    q.setSql({QStringLiteral("select cxp_codigo, cxp_balance from viewtransacciones_cxp")});
    q.open();
    rbi::output::ExportGrid grid;
    grid.setDataSet(&q,
                    {{QStringLiteral("cxp_codigo"), QStringLiteral("DOCUMENTO")},
                     {QStringLiteral("cxp_balance"), QStringLiteral("BALANCE")}});
    const QString path = m_env->documents() + kDetalleCxp;
    QFile previous(path);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write(kPrevious);
    previous.close();

    CancelOnCall watch(5);
    {
        rbi::data::ProgressScope scope(&watch);
        QVERIFY_THROWS_EXCEPTION(rbi::Cancelled, grid.exportToXlsx(path));
    }
    QVERIFY2(watch.texts.contains(QStringLiteral("Escribiendo fila")), qPrintable(watch.texts.join('|')));
    QCOMPARE(contents(path), kPrevious);
    QCOMPARE(documentFiles(m_env->documents()), QStringList{kDetalleCxp});
}

void TestReportRun::cancelledFill_data()
{
    QTest::addColumn<bool>("payables");
    QTest::addColumn<QString>("file");
    QTest::newRow("receivables template") << false << kDetalleCxc;
    QTest::newRow("payables grid export") << true << kDetalleCxp;
}

void TestReportRun::cancelledFill()
{
    QFETCH(bool, payables);
    QFETCH(QString, file);
    if (payables)
        m_window = new rbi::TFRepAntiguedadSaldosMultiCompaniasCXP;
    else
        m_window = new rbi::TFRepAntiguedadSaldosMultiCompanias;
    m_window->show();
    const QString path = m_env->documents() + file;
    QFile previous(path);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write(kPrevious);
    previous.close();

    // "Cancelar" once the dialog tells that rows are being written.
    DialogWatch watch(m_window, [](QProgressDialog *dialog) {
        if (!dialog->labelText().startsWith(QStringLiteral("Escribiendo fila")))
            return false;
        pressCancel(dialog);
        return true;
    });
    imprimir(m_window, 1, 0, QStringLiteral("30/06/2026"));

    QVERIFY2(!watch.labels.isEmpty(), "the progress dialog never showed");
    // Cancelling is the user's own choice: a notice, not an error.
    QVERIFY2(m_env->messages.errors().isEmpty(), qPrintable(m_env->messages.errors().join('\n')));
    QCOMPARE(m_env->messages.messages(),
             QStringList{QStringLiteral("Proceso cancelado por el usuario. No se escribió ningún archivo.")});
    QCOMPARE(contents(path), kPrevious);
    QCOMPARE(documentFiles(m_env->documents()), QStringList{file});
    QVERIFY(m_env->opened.isEmpty());
    // The run is over: the dialog is gone and the buttons work again.
    QVERIFY(m_window->findChildren<QProgressDialog *>().isEmpty());
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("btnImprimir"))->isEnabled());
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("btnLimpiar"))->isEnabled());
    QVERIFY(!rbi::report::ReportRun::active());
}

void TestReportRun::secondClickDuringRun()
{
    auto *window = new rbi::TFRepAntiguedadSaldosMultiCompanias;
    m_window = window;
    window->show();
    auto *imprimirButton = window->findChild<QPushButton *>(QStringLiteral("btnImprimir"));
    bool disabledDuringRun = false;
    DialogWatch watch(window, [&](QProgressDialog *dialog) {
        disabledDuringRun = !imprimirButton->isEnabled();
        // A click on the button and a call of its handler while the run goes on.
        imprimirButton->click();
        window->btnImprimirClick();
        pressCancel(dialog);
        return true;
    });
    imprimir(window, 1, 0, QStringLiteral("30/06/2026"));

    QVERIFY2(!watch.labels.isEmpty(), "the progress dialog never showed");
    QVERIFY(disabledDuringRun);
    int statements = 0;
    for (const auto &s : m_env->takeStatements())
        statements += s.sql.contains(QStringLiteral("vwtransacciones_cxc")) ? 1 : 0;
    QCOMPARE(statements, 1);
    QCOMPARE(m_env->messages.messages().size(), 1);
    QVERIFY(imprimirButton->isEnabled());
}

void TestReportRun::tabOrder_data()
{
    QTest::addColumn<bool>("payables");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("receivables") << false << QStringList{"editcia_codigo", "mmoLocalidad",        "editstc_codigo",
                                                         "editclt_codigo", "editcob_codigo",      "editmon_codigo",
                                                         "editcgr_codigo", "editcxc_fecha_corte", "btnImprimir",
                                                         "btnLimpiar"};
    QTest::newRow("payables") << true
                              << QStringList{"editcia_codigo",      "mmoLocalidad", "editstc_codigo", "editmon_codigo",
                                             "editcxc_fecha_corte", "btnImprimir",  "btnLimpiar"};
}

void TestReportRun::tabOrder()
{
    QFETCH(bool, payables);
    QFETCH(QStringList, order);
    if (payables)
        m_window = new rbi::TFRepAntiguedadSaldosMultiCompaniasCXP;
    else
        m_window = new rbi::TFRepAntiguedadSaldosMultiCompanias;
    m_window->show();

    // What Tab reaches from the first field, once round the window.
    QWidget *first = m_window->findChild<QWidget *>(order.first());
    QStringList reached{first->objectName()};
    QList<QWidget *> widgets{first};
    for (QWidget *w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain()) {
        if (!m_window->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
            continue;
        if (order.contains(w->objectName()) && !reached.contains(w->objectName())) {
            reached << w->objectName();
            widgets << w;
        }
    }
    QCOMPARE(reached, order);
    // Top to bottom on the screen: each field stands below or beside the one before.
    for (int i = 1; i < widgets.size(); ++i) {
        const int before = widgets[i - 1]->mapTo(m_window, QPoint(0, 0)).y();
        const int now = widgets[i]->mapTo(m_window, QPoint(0, 0)).y();
        QVERIFY2(now >= before, qPrintable(reached[i] + QStringLiteral(" stands above ") + reached[i - 1]));
    }
}

QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
