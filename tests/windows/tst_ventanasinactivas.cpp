// An idle program holds nothing on the database: after the start-up, with
// every registered window open (and after closing them), another user's
// save goes through at once. On the embedded database a result left
// half-read is a read lock that makes every other user's save wait and fail
// ("La base de datos está ocupada…"); on SQL Server it holds the connection.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/reportrun.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "demo/demodatabase.h"

#include <QFile>
#include <QPointer>
#include <QtTest>
#include <sqlite3.h>

#include <memory>

using namespace rbi;

namespace {

void writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// A save as another program instance makes it, on its own connection and
// without waiting: empty when it went through, otherwise SQLite's reason.
QString saveFromAnotherConnection(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return why;
    }
    sqlite3_busy_timeout(db, 0);
    QString why;
    // The commit is what a reader's lock blocks (BEGIN IMMEDIATE alone
    // takes a lock readers do not hold).
    for (const char *sql : {"BEGIN IMMEDIATE", "update dias_habiles_mes set dias = dias", "COMMIT"}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = QStringLiteral("%1: %2").arg(QLatin1String(sql), QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            break;
        }
    }
    sqlite3_close(db);
    return why;
}

} // namespace

class TestVentanasInactivas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void startUpLeavesNothingOpen();
    void everyWindowIdle();
    void reportRunDropsAHalfReadResult();

private:
    void idle();

    std::unique_ptr<test::TempBase> m_base;
    std::unique_ptr<test::MessageCapture> m_messages;
    std::unique_ptr<TFDataModulo> m_dm;
    QString m_path;
};

void TestVentanasInactivas::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    m_path = m_base->path(QStringLiteral("demo.db"));
    demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = 300;
    demo::generateDemo(m_path, options);
    writeLines(m_base->path(QStringLiteral("vadorussl.txt")), {QString(), QString(), QString(), QString(), QString()});
    writeLines(m_base->path(QStringLiteral("duvuvod.txt")), {QStringLiteral("Provider=SQLite;Data Source=") + m_path});
    m_messages = std::make_unique<test::MessageCapture>();
    session().ModuloActual = QStringLiteral("BI");
    // The program's own start-up: connections, companies, locations,
    // inventory parameters and types.
    m_dm = std::make_unique<TFDataModulo>(true);
    QVERIFY2(m_dm->vizEziraruvav.isConnected(), qPrintable(m_messages->sink.texts().join(QLatin1Char('\n'))));
    registerAllWindows();
}

void TestVentanasInactivas::cleanupTestCase()
{
    m_dm.reset();
    m_messages.reset();
    m_base.reset();
}

void TestVentanasInactivas::idle()
{
    QApplication::processEvents();
    QTest::qWait(50);
}

void TestVentanasInactivas::startUpLeavesNothingOpen()
{
    // After the login: the user's locations of the company, as the main
    // window reads them.
    session().UsuarioActual = QStringLiteral("ADMIN");
    m_dm->qryLocalidades.close();
    m_dm->qryLocalidades.setParam(QStringLiteral("usr_codigo"), session().UsuarioActual);
    m_dm->qryLocalidades.open();
    idle();
    QVERIFY(!m_dm->vizEziraruvav.hasActiveResult());
    QVERIFY(!m_dm->puntoventa.hasActiveResult());
    QCOMPARE(saveFromAnotherConnection(m_path), QString());
}

void TestVentanasInactivas::everyWindowIdle()
{
    QList<QPointer<QWidget>> open;
    for (const WindowKind &kind : WindowRegistry::all()) {
        QWidget *window = kind.create(nullptr);
        QVERIFY2(window, qPrintable(kind.menuItem));
        open << window;
        window->show();
        if (auto *report = qobject_cast<report::ReportWindow *>(window))
            report->activate();
        idle();
        const QString why = saveFromAnotherConnection(m_path);
        QVERIFY2(why.isEmpty(), qPrintable(kind.menuItem + QStringLiteral(" abierta: ") + why));
    }
    for (const QPointer<QWidget> &window : std::as_const(open))
        delete window.data();
    idle();
    QVERIFY(!m_dm->vizEziraruvav.hasActiveResult());
    QVERIFY(!m_dm->puntoventa.hasActiveResult());
    QCOMPARE(saveFromAnotherConnection(m_path), QString());
}

// A run that stops half-way through a streamed result (an error, a cancel)
// leaves nothing open once it is over.
void TestVentanasInactivas::reportRunDropsAHalfReadResult()
{
    data::DataSet streamed(QStringLiteral("qryDatos"), &m_dm->vizEziraruvav);
    streamed.setUniDirectional(true);
    {
        report::ReportRun run(nullptr);
        streamed.setSql({QStringLiteral("select * from transacciones_cxc")});
        streamed.open();
        QVERIFY(!streamed.eof());
        QVERIFY(m_dm->vizEziraruvav.hasActiveResult());
        QVERIFY(!saveFromAnotherConnection(m_path).isEmpty());
    }
    QVERIFY(!m_dm->vizEziraruvav.hasActiveResult());
    QCOMPARE(saveFromAnotherConnection(m_path), QString());
}

QTEST_MAIN(TestVentanasInactivas)
#include "tst_ventanasinactivas.moc"
