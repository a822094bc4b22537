// Database and file-system failures told in Spanish: what happened and what
// to do, with the system's own text after it.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/systemerrors.h"
#include "output/xlsx/zipwriter.h"
#include "testutil/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cstring>

using namespace rbi;

namespace {

// A file system whose temporary folder is full: SQLite's temporary files
// (sorts, groupings) cannot be written while `lleno` is set; the database
// file itself can. Installed as the default VFS over the real one.
struct ArchivoLleno {
    sqlite3_file base;
    sqlite3_file *real;
    bool temporal;
};

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_lleno;
sqlite3_io_methods g_metodos;
bool g_tempLleno = false;

sqlite3_file *realDe(sqlite3_file *f)
{
    return reinterpret_cast<ArchivoLleno *>(f)->real;
}

int abrirLleno(sqlite3_vfs *, const char *nombre, sqlite3_file *f, int flags, int *salida)
{
    auto *a = reinterpret_cast<ArchivoLleno *>(f);
    a->base.pMethods = nullptr;
    a->real = static_cast<sqlite3_file *>(sqlite3_malloc(g_real->szOsFile));
    std::memset(a->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, nombre, a->real, flags, salida);
    if (rc != SQLITE_OK) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        sqlite3_free(a->real);
        return rc;
    }
    a->temporal = flags
        & (SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL);
    a->base.pMethods = &g_metodos;
    return SQLITE_OK;
}

void instalarVfsLleno()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_lleno = *g_real;
    g_lleno.zName = "temporal_lleno";
    g_lleno.szOsFile = int(sizeof(ArchivoLleno));
    g_lleno.xOpen = abrirLleno;
    g_metodos = {};
    g_metodos.iVersion = 1;
    g_metodos.xClose = [](sqlite3_file *f) {
        sqlite3_file *r = realDe(f);
        const int rc = r->pMethods->xClose(r);
        sqlite3_free(r);
        return rc;
    };
    g_metodos.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
        return realDe(f)->pMethods->xRead(realDe(f), b, n, o);
    };
    g_metodos.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
        if (g_tempLleno && reinterpret_cast<ArchivoLleno *>(f)->temporal)
            return SQLITE_FULL;
        return realDe(f)->pMethods->xWrite(realDe(f), b, n, o);
    };
    g_metodos.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) { return realDe(f)->pMethods->xTruncate(realDe(f), n); };
    g_metodos.xSync = [](sqlite3_file *f, int flags) { return realDe(f)->pMethods->xSync(realDe(f), flags); };
    g_metodos.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) {
        return realDe(f)->pMethods->xFileSize(realDe(f), n);
    };
    g_metodos.xLock = [](sqlite3_file *f, int l) { return realDe(f)->pMethods->xLock(realDe(f), l); };
    g_metodos.xUnlock = [](sqlite3_file *f, int l) { return realDe(f)->pMethods->xUnlock(realDe(f), l); };
    g_metodos.xCheckReservedLock = [](sqlite3_file *f, int *r) {
        return realDe(f)->pMethods->xCheckReservedLock(realDe(f), r);
    };
    g_metodos.xFileControl = [](sqlite3_file *f, int op, void *a) {
        return realDe(f)->pMethods->xFileControl(realDe(f), op, a);
    };
    g_metodos.xSectorSize = [](sqlite3_file *f) { return realDe(f)->pMethods->xSectorSize(realDe(f)); };
    g_metodos.xDeviceCharacteristics = [](sqlite3_file *f) {
        return realDe(f)->pMethods->xDeviceCharacteristics(realDe(f));
    };
    sqlite3_vfs_register(&g_lleno, 1);
}

void quitarVfsLleno()
{
    sqlite3_vfs_unregister(&g_lleno);
    sqlite3_vfs_register(g_real, 1);
}

} // namespace

class TestSystemErrors : public QObject {
    Q_OBJECT
private slots:
    void sqliteCodes_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("dice");
        QTest::newRow("full") << int(SQLITE_FULL) << "database or disk is full"
                              << "está lleno";
        QTest::newRow("not a database") << int(SQLITE_NOTADB) << "file is not a database"
                                        << "no es una base de datos";
        QTest::newRow("corrupt") << int(SQLITE_CORRUPT) << "database disk image is malformed"
                                 << "está dañada";
        QTest::newRow("busy") << int(SQLITE_BUSY) << "database is locked"
                              << "está ocupada";
        QTest::newRow("read only") << int(SQLITE_READONLY) << "attempt to write a readonly database"
                                   << "No tiene permiso";
        QTest::newRow("io, extended") << int(SQLITE_IOERR_WRITE) << "disk I/O error"
                                      << "No se pudo leer o escribir";
        QTest::newRow("no such table") << int(SQLITE_ERROR) << "no such table: companias"
                                       << "no tiene la tabla companias:";
        QTest::newRow("no such column") << int(SQLITE_ERROR) << "no such column: x.cia"
                                        << "no tiene la columna x.cia:";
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
        QCOMPARE(sqliteErrorText(SQLITE_CONSTRAINT, QStringLiteral("totales rechazados")),
                 QStringLiteral("totales rechazados"));
        QVERIFY(!sqliteErrorText(SQLITE_ERROR, QString()).isEmpty());
    }

    void fullTemporaryFolderWhileReading()
    {
        // A report only reads; when SQLite's temporary folder fills up while
        // it sorts, the user reads that the temporary folder (named) is full,
        // not that the database's disk is and that changes were lost.
        test::TempBase base;
        const QString ruta = base.path(QStringLiteral("lleno.db"));
        test::createDatabase(ruta,
                             {QStringLiteral("create table t (x blob)"),
                              QStringLiteral("insert into t select randomblob(400) from (with recursive "
                                             "c(i) as (select 1 union all select i + 1 from c where i < 20000) "
                                             "select i from c)")});
        instalarVfsLleno();
        struct Quitar {
            ~Quitar()
            {
                g_tempLleno = false;
                quitarVfsLleno();
            }
        } quitar;
        data::Connection conexion(QStringLiteral("temporal_lleno"));
        test::openSqlite(conexion, ruta);
        data::DataSet consulta(QStringLiteral("qry"), &conexion);
        consulta.setSql({QStringLiteral("select x from t order by x")});
        g_tempLleno = true;
        try {
            consulta.open();
            while (!consulta.eof())
                consulta.next();
            QFAIL("the sort must run out of room");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("La carpeta temporal ") + sqliteTemporaryFolder()
                                            + QStringLiteral(" está llena")),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("base de datos")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("no se guardaron")), qPrintable(e.message()));
        }
    }

    void diskFullWhileWritingABook()
    {
        // The device that is always full: the user reads that the disk is
        // full, not "Unknown error".
#ifdef Q_OS_WIN
        // Wine lets a Windows program open Linux's /dev/full; Windows has none.
        QSKIP("/dev/full es un dispositivo de Linux");
#endif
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
        QTest::newRow("no space") << "No space left on device"
                                  << "el disco está lleno";
        QTest::newRow("permission") << "Permission denied"
                                    << "no tiene permiso";
        QTest::newRow("read-only") << "Read-only file system"
                                   << "solo lectura";
        QTest::newRow("missing") << "No such file or directory"
                                 << "no existe";
        QTest::newRow("unknown") << "Unknown error"
                                 << "el sistema no indicó la causa";
        QTest::newRow("empty") << ""
                               << "el sistema no indicó la causa";
    }

    void fileErrors()
    {
        QFETCH(QString, original);
        QFETCH(QString, dice);
        QTemporaryDir dir;
        const QString texto = fileErrorText(QStringLiteral("No se pudo escribir el libro"), dir.filePath("a.xlsx"),
                                            original);
        QVERIFY2(texto.startsWith(QStringLiteral("No se pudo escribir el libro")), qPrintable(texto));
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        QVERIFY2(!texto.contains(QLatin1String("Unknown error")), qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(TestSystemErrors)
#include "tst_systemerrors.moc"
