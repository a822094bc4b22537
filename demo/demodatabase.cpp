#include "demo/demodatabase.h"

#include "data/atomicfile.h"
#include "data/error.h"
#include "data/paths.h"
#include "data/scrambler.h"
#include "demo/demofileconnection.h"
#include "demo/demogenerator_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <cwchar>
#else
#include <unistd.h>
#endif

namespace rbi::demo {

namespace {

// The schema folder: the source tree's when it is there, otherwise the
// "demo/schema" folder beside the executable (an installed program).
QString schemaFolder()
{
    const QString built = QStringLiteral(RBI_DEMO_SCHEMA_DIR);
    if (QFileInfo(built).isDir())
        return built;
    if (QCoreApplication::instance()) {
        // An installed program: beside the executable, or in its share folder
        // (/usr/bin/reporteria-bi -> /usr/share/reporteria-bi/demo/schema).
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/demo/schema");
        const QString shared = QCoreApplication::applicationDirPath()
            + QStringLiteral("/../share/reporteria-bi/demo/schema");
        return QFileInfo(shared).isDir() && !QFileInfo(beside).isDir() ? QFileInfo(shared).canonicalFilePath() : beside;
    }
    return built;
}

void runSchema(DemoFileConnection &db)
{
    const QStringList files = schemaFiles();
    if (files.isEmpty())
        throw std::runtime_error("No se encontraron los archivos del esquema en " + schemaFolder().toStdString());
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("No se puede leer " + path.toStdString());
        try {
            db.exec(file.readAll().toStdString());
        } catch (const std::runtime_error &e) {
            throw std::runtime_error(QFileInfo(path).fileName().toStdString() + ": " + e.what());
        }
    }
}

std::vector<std::string> columnOfQuery(DemoFileConnection &db, const char *sql)
{
    std::vector<std::string> values;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.handle()));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return values;
}

// The CREATE INDEX statements of the schema, and the names of those indexes
// (primary keys excluded).
std::vector<std::string> secondaryIndexes(DemoFileConnection &db)
{
    return columnOfQuery(db, "select sql from sqlite_master where type = 'index' and sql is not null order by name");
}

std::vector<std::string> indexNames(DemoFileConnection &db)
{
    return columnOfQuery(db, "select name from sqlite_master where type = 'index' and sql is not null order by name");
}

// Writes a text file whole or not at all; false (after saying why on the
// error output) when it could not.
bool writeTextFile(const QString &path, const QStringList &lines)
{
    try {
        data::AtomicFile file(path);
        for (const QString &line : lines)
            file.write((line + QLatin1Char('\n')).toUtf8());
        file.commit();
        return true;
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

} // namespace

QStringList schemaFiles()
{
    const QDir folder(schemaFolder());
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << folder.absoluteFilePath(name);
    return files;
}

void createSchema(const QString &databasePath)
{
    DemoFileConnection db(databasePath);
    db.exec("BEGIN");
    runSchema(db);
    db.exec("COMMIT");
}

namespace {

// The unfinished file of the running generation, removed also when the
// program is interrupted (Ctrl+C, a terminated process) while building it.
// The name is kept in the system's own form, ready for the handler: UTF-16
// on Windows (the ANSI code page cannot hold every name), bytes elsewhere.
#ifdef _WIN32
wchar_t g_building[4096] = {};
void quitarArchivo()
{
    ::_wremove(g_building);
}
constexpr int kSenales[3] = {SIGINT, SIGTERM, SIGBREAK};
#else
char g_building[4096] = {};
void quitarArchivo()
{
    ::unlink(g_building);
}
constexpr int kSenales[3] = {SIGINT, SIGTERM, SIGHUP};
#endif

void quitarAlInterrumpir(int senal)
{
    if (g_building[0])
        quitarArchivo();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

struct ArchivoEnConstruccion {
    using Manejador = void (*)(int);
    Manejador anteriores[3] = {};

    explicit ArchivoEnConstruccion(const QString &path)
    {
#ifdef _WIN32
        const std::wstring nativo = QDir::toNativeSeparators(path).toStdWString();
        const size_t largo = nativo.size();
        const auto *datos = nativo.c_str();
#else
        const QByteArray nativo = QFile::encodeName(path);
        const auto largo = size_t(nativo.size());
        const char *datos = nativo.constData();
#endif
        if (largo < std::size(g_building)) {
            std::memcpy(g_building, datos, (largo + 1) * sizeof g_building[0]);
            for (int i = 0; i < 3; ++i)
                anteriores[i] = std::signal(kSenales[i], quitarAlInterrumpir);
        }
    }
    ~ArchivoEnConstruccion()
    {
        if (!g_building[0])
            return;
        for (int i = 0; i < 3; ++i)
            std::signal(kSenales[i], anteriores[i] == SIG_ERR ? SIG_DFL : anteriores[i]);
        g_building[0] = 0;
    }
    ArchivoEnConstruccion(const ArchivoEnConstruccion &) = delete;
    ArchivoEnConstruccion &operator=(const ArchivoEnConstruccion &) = delete;
};

} // namespace

void generateDemo(const QString &databasePath, const DemoOptions &options)
{
    if (options.menu.isEmpty())
        throw std::runtime_error("no se indicó el menú del programa para los permisos de la demostración");
    const QString target = QFileInfo(databasePath).absoluteFilePath();
    // A name of its own for every run: two runs in the same folder never
    // write into (or remove) each other's unfinished file.
    const QString building = target
        + QStringLiteral(".%1-%2.building")
              .arg(QCoreApplication::applicationPid())
              .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const ArchivoEnConstruccion enConstruccion(building);
    try {
        {
            DemoFileConnection db(building);
            db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000;"
                    "PRAGMA temp_store=MEMORY;");
            db.exec("BEGIN");
            runSchema(db);
            // Secondary indexes are built once at the end: sorting the
            // finished tables is much faster than keeping them up to date
            // through millions of inserts in random key order.
            const std::vector<std::string> indexes = secondaryIndexes(db);
            for (const std::string &name : indexNames(db))
                db.exec("DROP INDEX " + name);
            DemoGenerator(db, options).run();
            for (const std::string &sql : indexes)
                db.exec(sql);
            db.exec("COMMIT");
            db.exec("ANALYZE");
        }
        // Synced to the disk, then over the earlier database in one step.
        data::replaceFileWith(building, target);
    } catch (const Error &e) {
        QFile::remove(building);
        throw std::runtime_error(e.what());
    } catch (...) {
        QFile::remove(building);
        throw;
    }
}

bool readDemoOptions(const QStringList &arguments, DemoOptions &options, QString *error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        if (arguments.at(i) == QLatin1String("--invoice-lines")) {
            value = i + 1 < arguments.size() ? arguments.at(++i) : QString();
        } else if (arguments.at(i).startsWith(QLatin1String("--invoice-lines="))) {
            value = arguments.at(i).mid(16);
        } else {
            continue;
        }
        bool ok = false;
        const int lines = value.toInt(&ok);
        if (!ok || lines < 1) {
            *error = QStringLiteral("Cantidad de líneas de factura inválida: \"%1\".").arg(value);
            return false;
        }
        options.invoiceLines = lines;
    }
    return true;
}

int makeDemoMain(const QStringList &arguments, const QList<MenuOption> &menu)
{
    DemoOptions options;
    options.menu = menu;
    QString error;
    if (!readDemoOptions(arguments, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const QString base = paths::baseFolder();
    const QString database = QFileInfo(paths::demoDatabase()).absoluteFilePath();
    if (!QDir().mkpath(base)) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("No se puede crear la carpeta %1.").arg(base)));
        return 1;
    }
    try {
        generateDemo(database, options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("No se pudo crear la base de datos de demostración: %1")
                                    .arg(QString::fromUtf8(e.what()))));
        return 1;
    }

    // Connection files pointing at the demo, unless the user already has his own.
    const QString serverFile = base + QStringLiteral("vadorussl.txt");
    if (!QFileInfo::exists(serverFile)
        && !writeTextFile(serverFile,
                          {CifrarTexto(QStringLiteral("vadoru")), CifrarTexto(QString()),
                           CifrarTexto(QStringLiteral("demo")), CifrarTexto(QStringLiteral("demo")),
                           CifrarTexto(QStringLiteral("demo"))})) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("No se puede escribir %1.").arg(serverFile)));
        return 1;
    }
    const QString connectionFile = base + QStringLiteral("duvuvod.txt");
    if (!QFileInfo::exists(connectionFile)
        && !writeTextFile(connectionFile,
                          {QStringLiteral("Provider=SQLite;Data Source=") + QDir::toNativeSeparators(database)})) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("No se puede escribir %1.").arg(connectionFile)));
        return 1;
    }
    // Where the database is and how to log in to it: the first thing a new
    // user needs after this command.
    QString report = QStringLiteral("Base de datos de demostración: %1\n").arg(QDir::toNativeSeparators(database));
    report += QStringLiteral("Usuarios de demostración (la clave es el nombre del usuario):\n");
    int width = 0;
    for (const DemoUser &user : demoUsers())
        width = std::max(width, int(user.user.size()));
    report += QStringLiteral("  %1  %2  %3\n")
                  .arg(QStringLiteral("Usuario").leftJustified(width), QStringLiteral("Clave").leftJustified(width),
                       QStringLiteral("Puede abrir"));
    for (const DemoUser &user : demoUsers())
        report += QStringLiteral("  %1  %2  %3\n")
                      .arg(user.user.leftJustified(width), user.password.leftJustified(width), user.access);
    const QByteArray bytes = report.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace rbi::demo
