#pragma once
// Fixture of the login, permission, profile and business-days tests: a small
// SQLite suite database (the core and permission tables) with the rows each
// test gives, a data module on it without its start-up, a clean session with
// module "BI" and the messages captured instead of shown.

#include "app/datamodulo.h"
#include "common/messages.h"
#include "common/session.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace rbi::test {

class SuitePrueba {
public:
    // filas: SQL run after the schema (INSERTs). Fails the running test on
    // any SQL error.
    explicit SuitePrueba(const QString &filas = {})
    {
        QVERIFY(m_dir.isValid());
        m_ruta = m_dir.filePath(QStringLiteral("suite.db"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(m_ruta.toUtf8().constData(), &db), SQLITE_OK);
        for (const char *archivo : {"10_core.sql", "20_permissions.sql"}) {
            QFile f(QStringLiteral(RBI_DEMO_SCHEMA_DIR "/") + QLatin1String(archivo));
            QVERIFY(f.open(QIODevice::ReadOnly));
            ejecutar(db, f.readAll());
        }
        ejecutar(db, filas.toUtf8());
        sqlite3_close(db);

        session().reset();
        session().ModuloActual = QStringLiteral("BI");
        session().VerificarAcceso = true;
        setMessageSink(&mensajes);
        m_modulo = std::make_unique<TFDataModulo>(false);
        const QString conexion = QStringLiteral("Provider=SQLite;Data Source=") + m_ruta;
        m_modulo->puntoventa.open(conexion);
        m_modulo->vizEziraruvav.open(conexion);
    }

    ~SuitePrueba()
    {
        m_modulo.reset();
        setMessageSink(nullptr);
        session().reset();
    }

    // A value read straight from the database file (first column of the first row).
    QString valor(const QString &select) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(m_ruta.toUtf8().constData(), &db);
        sqlite3_stmt *st = nullptr;
        QString out;
        if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    void ejecutar(const QString &sql) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(m_ruta.toUtf8().constData(), &db);
        ejecutar(db, sql.toUtf8());
        sqlite3_close(db);
    }

    RecordingMessageSink mensajes;

private:
    static void ejecutar(sqlite3 *db, const QByteArray &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString texto = QString::fromUtf8(error);
            sqlite3_free(error);
            QFAIL(qPrintable(texto));
        }
    }

    QTemporaryDir m_dir;
    QString m_ruta;
    std::unique_ptr<TFDataModulo> m_modulo;
};

} // namespace rbi::test
