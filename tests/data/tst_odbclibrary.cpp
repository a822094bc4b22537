// The ODBC driver manager is found under its name on each system (odbc32 on
// Windows, libodbc elsewhere) and gives every entry point the program calls
// directly: a missing one silently disables a time-out, a cancel or the
// error states, so each is checked here.

#include "data/odbclibrary.h"

#include <QtTest>

using rbi::data::OdbcLibrary;

class TestOdbcLibrary : public QObject {
    Q_OBJECT

private slots:
    void entryPoints_data()
    {
        QTest::addColumn<QByteArray>("symbol");
        for (const char *symbol :
             {"SQLGetDiagRec", "SQLGetDiagRecW", "SQLSetStmtAttr", "SQLCancel", "SQLAllocHandle", "SQLSetEnvAttr",
              "SQLSetConnectAttrW", "SQLDriverConnectW", "SQLDisconnect", "SQLFreeHandle"})
            QTest::newRow(symbol) << QByteArray(symbol);
    }

    void entryPoints()
    {
        QFETCH(QByteArray, symbol);
        QVERIFY2(OdbcLibrary::resolve(symbol.constData()) != nullptr, symbol.constData());
    }

    void unknownEntryPointIsNull() { QVERIFY(OdbcLibrary::resolve("SQLNoSuchFunction") == nullptr); }
};

QTEST_GUILESS_MAIN(TestOdbcLibrary)
#include "tst_odbclibrary.moc"
