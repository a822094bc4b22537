/*
 * Generates the demo into a temporary SQLite file, then copies its schema and rows into the server
 * database that the connection files name. cargarDemoEnServidor sets the order: read the options,
 * open and check the target, generate the demo, create the schema, then call cargarTabla for each
 * table. cargarTabla inserts rows with bound parameters, commits every kBatchRows rows and prints
 * progress. Any failure stops the load with a Spanish message on stderr and status 1. opcionesDemo
 * calls registerAllWindows before it reads menuRows.
 */
#include "app/cargademo.h"

#include "app/menuarbol.h"
#include "app/windowregistry.h"

#include "common/conexion.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/transactionguard.h"
#include "demo/demodatabase.h"
#include "demo/demoloadsql.h"
#include "demo/demotables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace rbi {

namespace {

// Each 1000th row commits the open transaction and begins another. For example, 2500 rows commit
// at 1000 and 2000, and the final commit takes the last 500.
constexpr int kBatchRows = 1000; // rows per transaction

void say(FILE *to, const QString &text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// The connection of the connection files, as the program opens vizEziraruvav.
QString cadenaDelServidor()
{
    const QString rutaBase = calcularRutaBase(QCoreApplication::applicationDirPath());
    DatosConexion datos;
    // vadorussl is read only when login.pwd is absent; otherwise datos keeps its default value.
    if (!QFileInfo::exists(rutaBase + QStringLiteral("login.pwd")))
        datos = leerVadorussl(rutaBase);
    return construirCadenaConexion(leerPlantillaConexion(rutaBase), datos);
}

bool tieneTablas(data::Connection &destino)
{
    // Any DatabaseError from the probe counts as "no tables". True means only that the probe query
    // ran.
    try {
        destino.select(demo::demoPresenceProbe());
        return true;
    } catch (const DatabaseError &) {
        return false; // no such table: the database is empty
    }
}

void cargarTabla(data::Connection &destino, const QString &demo, const demo::DemoTable &tabla, bool sqlServer)
{
    const QString insert = demo::demoRowInsert(tabla);
    // Identity inserts are switched on only for identity tables on SQL Server, and switched off
    // after the final commit.
    const bool identidad = sqlServer && tabla.identity;
    if (identidad)
        destino.execute(demo::identityInsert(tabla.name, true));
    qint64 filas = 0;
    // Parameter names are set once. Each row then overwrites only the values, by position.
    data::SqlParams params(tabla.columns.size());
    for (int i = 0; i < tabla.columns.size(); ++i)
        params[i].first = demo::demoRowParameter(i);
    // Rows go in batches, each in its transaction; a failure rolls back the
    // batch under way when the guard goes.
    data::TransactionGuard lote(destino);
    lote.begin();
    demo::forEachDemoRow(demo, tabla, [&](const QVector<QVariant> &valores) {
        for (int i = 0; i < valores.size(); ++i)
            params[i].second = valores[i];
        try {
            destino.execute(insert, params, QStringLiteral("insert"));
        } catch (const Error &e) {
            // filas counts rows already inserted, so the message is 1-based: a failure on the
            // third row reads "fila 3".
            throw Error(QStringLiteral("tabla %1, fila %2: %3").arg(tabla.name).arg(filas + 1).arg(e.message()));
        }
        if (++filas % kBatchRows == 0) {
            lote.commit();
            // The total shown is tabla.rows, the count the demo gives for the table.
            say(stdout, QStringLiteral("  %1: %2 de %3 filas").arg(tabla.name).arg(filas).arg(tabla.rows));
            lote.begin();
        }
    });
    // Commits the last partial batch. A table with no rows commits the empty transaction begun
    // before the loop.
    lote.commit();
    if (identidad)
        destino.execute(demo::identityInsert(tabla.name, false));
    say(stdout, QStringLiteral("%1: %2 filas").arg(tabla.name).arg(filas));
}

} // namespace

demo::DemoOptions opcionesDemo()
{
    registerAllWindows();
    demo::DemoOptions opciones;
    for (const MenuRow &fila : menuRows())
        opciones.menu.append({fila.name, fila.caption, fila.level});
    return opciones;
}

int crearDemo(const QStringList &arguments)
{
    return demo::makeDemoMain(arguments, opcionesDemo().menu);
}

int cargarDemoEnServidor(const QStringList &arguments)
{
    demo::DemoOptions opciones = opcionesDemo();
    QString error;
    if (!demo::readDemoOptions(arguments, opciones, &error)) {
        say(stderr, error);
        return 1;
    }
    data::Connection destino(QStringLiteral("vizEziraruvav"));
    try {
        destino.open(cadenaDelServidor());
        // Any other backend means the files name a SQLite database, which this load does not
        // target.
        if (destino.backend() != data::Backend::Odbc)
            throw Error(QStringLiteral("Los archivos de conexión nombran una base de datos SQLite: indique en "
                                       "duvuvod.txt el servidor y la base de datos vacía que se va a cargar."));
        if (tieneTablas(destino))
            throw Error(QStringLiteral("La base de datos de destino ya tiene las tablas de la suite (companias): "
                                       "la demostración se carga solo en una base de datos vacía."));
    } catch (const Error &e) {
        say(stderr, QStringLiteral("No se puede cargar la demostración: ") + e.message());
        return 1;
    }

    // The driver type chooses both the schema source below and the identity handling in
    // cargarTabla.
    const bool sqlServer = destino.database().driver()->dbmsType() == QSqlDriver::MSSqlServer;
    // The temporary folder and demo.db are deleted when carpeta leaves scope at return.
    QTemporaryDir carpeta;
    const QString demo = carpeta.filePath(QStringLiteral("demo.db"));
    try {
        say(stdout, QStringLiteral("Generando la demostración..."));
        demo::generateDemo(demo, opciones);
        const QList<demo::DemoTable> tablas = demo::demoTables(demo);
        say(stdout, QStringLiteral("Creando el esquema..."));
        if (sqlServer) {
            for (const QString &sentencia : demo::sqlServerSchemaStatements())
                destino.execute(sentencia);
        } else {
            for (const demo::DemoTable &tabla : tablas)
                destino.execute(tabla.createSql);
        }
        qint64 total = 0;
        for (const demo::DemoTable &tabla : tablas) {
            cargarTabla(destino, demo, tabla, sqlServer);
            // The total sums the demo's own row counts, not the rows cargarTabla counted.
            total += tabla.rows;
        }
        say(stdout, QStringLiteral("Demostración cargada: %1 filas en %2 tablas.").arg(total).arg(tablas.size()));
        return 0;
    } catch (const Error &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // Batches committed before the failure stay in the target, hence the advice to recreate the
    // empty database.
    say(stderr,
        QStringLiteral("La carga de la demostración se detuvo (%1). La base de datos quedó a medio cargar: "
                       "bórrela, créela de nuevo vacía y repita la orden.")
            .arg(error));
    return 1;
}

} // namespace rbi
