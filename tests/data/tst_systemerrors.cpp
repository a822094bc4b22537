// Database and file-system failures told in Spanish: what happened and what
// to do, with the system's own text after it.

#include "data/error.h"
#include "data/systemerrors.h"
#include "output/xlsx/zipwriter.h"
#include "testutil/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace rbi;

class TestSystemErrors : public QObject {
    Q_OBJECT
private slots:
    void sqliteCodes_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("dice");
        QTest::newRow("full") << int(SQLITE_FULL) << "database or disk is full" << "está lleno";
        QTest::newRow("not a database") << int(SQLITE_NOTADB) << "file is not a database" << "no es una base de datos";
        QTest::newRow("corrupt") << int(SQLITE_CORRUPT) << "database disk image is malformed" << "está dañada";
        QTest::newRow("busy") << int(SQLITE_BUSY) << "database is locked" << "está ocupada";
        QTest::newRow("read only") << int(SQLITE_READONLY) << "attempt to write a readonly database" << "No tiene permiso";
        QTest::newRow("io, extended") << int(SQLITE_IOERR_WRITE) << "disk I/O error" << "No se pudo leer o escribir";
        QTest::newRow("no such table") << int(SQLITE_ERROR) << "no such table: companias" << "no tiene la tabla companias:";
        QTest::newRow("no such column") << int(SQLITE_ERROR) << "no such column: x.cia" << "no tiene la columna x.cia:";
    }

    void sqliteCodes()
    {
        QFETCH(int, codigo);
        QFETCH(QString, original);
        QFETCH(QString, dice);
        const QString texto = sqliteErrorText(codigo, original);
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Detalle: ") + original), qPrintable(texto));
    }

    void otherSqliteErrorsKeepTheirText()
    {
        QCOMPARE(sqliteErrorText(SQLITE_CONSTRAINT, QStringLiteral("totales rechazados")), QStringLiteral("totales rechazados"));
        QVERIFY(!sqliteErrorText(SQLITE_ERROR, QString()).isEmpty());
    }

    void diskFullWhileWritingABook()
    {
        // The device that is always full: the user reads that the disk is
        // full, not "Unknown error".
        QFile lleno(QStringLiteral("/dev/full"));
        if (!lleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        output::xlsx::ZipWriter zip(&lleno);
        try {
            zip.addFile(QStringLiteral("xl/workbook.xml"), QByteArray(10000, 'a'));
            zip.finish();
            QFAIL("the write must fail");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("No se pudo escribir el libro")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("el disco está lleno")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("Detalle: ")), qPrintable(e.message()));
        }
    }

    void fileErrors_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("dice");
        QTest::newRow("no space") << "No space left on device" << "el disco está lleno";
        QTest::newRow("permission") << "Permission denied" << "no tiene permiso";
        QTest::newRow("read-only") << "Read-only file system" << "solo lectura";
        QTest::newRow("missing") << "No such file or directory" << "no existe";
        QTest::newRow("unknown") << "Unknown error" << "el sistema no indicó la causa";
        QTest::newRow("empty") << "" << "el sistema no indicó la causa";
    }

    void fileErrors()
    {
        QFETCH(QString, original);
        QFETCH(QString, dice);
        QTemporaryDir dir;
        const QString texto = fileErrorText(QStringLiteral("No se pudo escribir el libro"), dir.filePath("a.xlsx"), original);
        QVERIFY2(texto.startsWith(QStringLiteral("No se pudo escribir el libro")), qPrintable(texto));
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        QVERIFY2(!texto.contains(QLatin1String("Unknown error")), qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(TestSystemErrors)
#include "tst_systemerrors.moc"
