// Database and file-system failures told in Spanish: what happened and what
// to do, with the system's own text after it.

#include "data/atomicfile.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/fileio.h"
#include "data/systemerrors.h"
#include "output/xlsx/zipwriter.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

using namespace rbi;

namespace {

// A file system whose temporary folder is full: SQLite's temporary files
// (sorts, groupings) cannot be written while `lleno` is set; the database
// file itself can. Installed as the default VFS over the real one.
struct ArchivoLleno {
    // Kept first so that SQLite can treat a pointer to the whole struct as its sqlite3_file;
    // SQLite allocates szOsFile bytes per open file, and instalarVfsLleno sets that to the size of
    // this struct.
    sqlite3_file base;
    // The file opened by the real VFS, allocated in abrirLleno with the real VFS's size and
    // released in xClose.
    sqlite3_file *real;
    // Set from the open flags: true for temporary journals, temporary and transient databases and
    // subjournals, false for the database file and its main journal.
    bool temporal;
};

// The default VFS found at install time; every call is passed on to it, and quitarVfsLleno makes
// it the default again.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_lleno;
sqlite3_io_methods g_metodos;
// Turned on by the test only after the database is built and opened, so that only the query's own
// temporary writes fail.
bool g_tempLleno = false;

// Valid because every file handed to the wrapper's methods was set up by abrirLleno as an
// ArchivoLleno.
sqlite3_file *realDe(sqlite3_file *f)
{
    return reinterpret_cast<ArchivoLleno *>(f)->real;
}

// Opens the real file into separate storage and wraps it. On failure it closes any half-opened
// real file, frees the storage and leaves base.pMethods null, so SQLite treats the wrapper as
// never opened.
int abrirLleno(sqlite3_vfs *, const char *nombre, sqlite3_file *f, int flags, int *salida)
{
    auto *a = reinterpret_cast<ArchivoLleno *>(f);
    a->base.pMethods = nullptr;
    a->real = static_cast<sqlite3_file *>(sqlite3_malloc(g_real->szOsFile));
    // Zeroing leaves the real pMethods null unless xOpen set it, which is what the failure branch
    // tests before calling xClose.
    std::memset(a->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, nombre, a->real, flags, salida);
    if (rc != SQLITE_OK) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        sqlite3_free(a->real);
        return rc;
    }
    // Any one of the four temporary kinds in the flags makes the bitmask non-zero, which converts
    // to true.
    a->temporal = flags
        & (SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL);
    // Set only after success, so xClose is reached only for files whose real counterpart is open.
    a->base.pMethods = &g_metodos;
    return SQLITE_OK;
}

// Copies the real default VFS and replaces only the name, the per-file size and xOpen, so delete,
// access, randomness and time still go to the real one. Registering with makeDflt 1 makes it the
// default, so connections opened later use it.
void instalarVfsLleno()
{
    g_real = sqlite3_vfs_find(nullptr);
    g_lleno = *g_real;
    g_lleno.zName = "temporal_lleno";
    g_lleno.szOsFile = int(sizeof(ArchivoLleno));
    g_lleno.xOpen = abrirLleno;
    // Zeroing the struct and declaring version 1 means SQLite calls only the version-1 methods, so
    // the shared-memory and memory-map entries left null are never reached.
    g_metodos = {};
    g_metodos.iVersion = 1;
    // Lambdas without captures convert to the plain function pointers that sqlite3_io_methods
    // holds.
    g_metodos.xClose = [](sqlite3_file *f) {
        sqlite3_file *r = realDe(f);
        const int rc = r->pMethods->xClose(r);
        sqlite3_free(r);
        return rc;
    };
    g_metodos.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
        return realDe(f)->pMethods->xRead(realDe(f), b, n, o);
    };
    // Only writes to temporary files fail, and only while g_tempLleno is set; writes to the
    // database file always pass through.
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

// Unregisters the wrapper first, then registers the saved real VFS as the default again, so later
// tests open files normally.
void quitarVfsLleno()
{
    sqlite3_vfs_unregister(&g_lleno);
    sqlite3_vfs_register(g_real, 1);
}

} // namespace

class TestSystemErrors : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an SQLite result code, the engine's English message and a fragment the
    // Spanish text must contain. The I/O row passes the extended code SQLITE_IOERR_WRITE and still
    // expects the I/O sentence. The two SQLITE_ERROR rows share a code, so the missing table or
    // column has to be taken from the message text.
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
        // The expected shape is a Spanish sentence followed by " Detalle: " and the original
        // message, word for word, at the very end.
        const QString texto = sqliteErrorText(codigo, original);
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Detalle: ") + original), qPrintable(texto));
    }

    void otherSqliteErrorsKeepTheirText()
    {
        // A code with no sentence of its own returns the original text unchanged, and an empty
        // original with SQLITE_ERROR still yields some text.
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
        // About 20000 rows of 400 random bytes, some 8 MB, so that ordering by x is large enough
        // to need SQLite's temporary files, which this test relies on.
        test::createDatabase(ruta,
                             {QStringLiteral("create table t (x blob)"),
                              QStringLiteral("insert into t select randomblob(400) from (with recursive "
                                             "c(i) as (select 1 union all select i + 1 from c where i < 20000) "
                                             "select i from c)")});
        // Installed before the connection is opened so that the connection uses the wrapper.
        instalarVfsLleno();
        // The destructor clears the flag and restores the real VFS even when QFAIL or a failed
        // check leaves the function early.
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
            // Rows are read to the end because the full temporary folder may show up when the
            // query opens or only while rows are fetched.
            while (!consulta.eof())
                consulta.next();
            QFAIL("the sort must run out of room");
        } catch (const Error &e) {
            // The message must begin with the temporary folder as sqliteTemporaryFolder reports
            // it, and must say nothing about the database or about changes that were not saved,
            // since a report only reads.
            QVERIFY2(e.message().startsWith(QStringLiteral("La carpeta temporal ") + sqliteTemporaryFolder()
                                            + QStringLiteral(" está llena")),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("base de datos")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("no se guardaron")), qPrintable(e.message()));
        }
    }

    void diskFullWhileWritingABook()
    {
        // The disk fills as the book's last piece is written: the user reads
        // that the disk is full, where, and that the earlier book stayed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xlsx"));
        // FileFaults is stopped on both paths so that later tests run without injected errors.
        data::FileFaults::start(2, ENOSPC); // the creation passes, the flush fails
        try {
            data::AtomicFile file(path);
            output::xlsx::ZipWriter zip(file);
            zip.addFile(QStringLiteral("xl/workbook.xml"), QByteArray(10000, 'a'));
            zip.finish();
            file.commit();
            data::FileFaults::stop();
            QFAIL("the write must fail");
        } catch (const Error &e) {
            data::FileFaults::stop();
            // The message names the file, the folder with native separators, and says that the
            // file was not written.
            QCOMPARE(e.message(),
                     QStringLiteral("No hay espacio en el disco para escribir \"a.xlsx\" en %1: libere "
                                    "espacio en él y vuelva a intentarlo. No se escribió el archivo.")
                         .arg(QDir::toNativeSeparators(dir.path())));
        }
        // An empty folder shows that neither the book nor any leftover file from AtomicFile stayed
        // behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // System errors are told apart by their codes, each known one in
    // Spanish; an unknown one still gets a Spanish sentence with its number.
    void systemErrorTexts_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // Errno codes come from <cerrno>; Windows codes are written as numbers, with their names
        // given in the row titles.
        const int posix = SystemError::Errno, windows = SystemError::Windows;
        QTest::newRow("ENOSPC") << posix << ENOSPC << "No hay espacio en el disco para escribir";
        QTest::newRow("EACCES") << posix << EACCES << "no tiene permiso";
        QTest::newRow("EPERM (immutable folder)") << posix << EPERM << "protegido contra cambios";
        QTest::newRow("EROFS") << posix << EROFS << "solo lectura";
        QTest::newRow("EIO") << posix << EIO << "error de lectura o escritura";
        QTest::newRow("ENOENT") << posix << ENOENT << "la carpeta no existe";
        QTest::newRow("EFBIG") << posix << EFBIG << "más grande";
        QTest::newRow("EMFILE") << posix << EMFILE << "demasiados archivos abiertos";
        QTest::newRow("ENAMETOOLONG") << posix << ENAMETOOLONG << "demasiado largo";
        // The unknown rows, 4095 and 1392, have no sentence of their own, so the text must carry
        // the number and still be Spanish.
        QTest::newRow("unknown errno") << posix << 4095 << "el sistema informó el error número 4095";
        QTest::newRow("ERROR_DISK_FULL") << windows << 112 << "No hay espacio en el disco para escribir";
        QTest::newRow("ERROR_HANDLE_DISK_FULL") << windows << 39 << "No hay espacio en el disco para escribir";
        QTest::newRow("ERROR_ACCESS_DENIED") << windows << 5 << "no tiene permiso";
        QTest::newRow("ERROR_SHARING_VIOLATION") << windows << 32 << "abierto en otro programa";
        QTest::newRow("ERROR_WRITE_PROTECT") << windows << 19 << "solo lectura";
        QTest::newRow("ERROR_NETNAME_DELETED") << windows << 64 << "conexión con la carpeta";
        QTest::newRow("unknown Windows error")
            << windows << 1392 << "el sistema informó el error de Windows número 1392";
    }

    void systemErrorTexts()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(QString, says);
        // The domain is cast back from int because the data column stores it as int.
        const SystemError error{SystemError::Domain(domain), code};
        // The file name is passed already quoted and the folder as "/docs"; the text must join
        // them as "x.xlsx" en followed by the native form of the path.
        const QString text = fileWriteErrorText(error, QStringLiteral("\"x.xlsx\""), QStringLiteral("/docs"));
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\"x.xlsx\" en ") + QDir::toNativeSeparators(QStringLiteral("/docs"))),
                 qPrintable(text));
        // Spanish only: no system text in English comes with it.
        for (const char *english : {"No space", "denied", "Operation not", "Input/output", "Unknown"})
            QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestSystemErrors)
#include "tst_systemerrors.moc"
