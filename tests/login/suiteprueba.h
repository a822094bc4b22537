#pragma once
// Fixture of the login, permission, profile and business-days tests: a
// suite database with the program's schema and the rows each test gives, a
// data module on it without its start-up, a clean session with module "BI"
// and the messages captured instead of shown.

#include "testutil/testutil.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "data/dataset.h"
#include "demo/demodatabase.h"

#include <QtTest>
#include <memory>

namespace rbi::test {

class SuitePrueba {
public:
    // filas: statements run after the schema, separated by ";\n".
    explicit SuitePrueba(const QString &filas = {})
    {
        QVERIFY(m_base.isValid());
        const QString ruta = m_base.path(QStringLiteral("suite.db"));
        demo::createSchema(ruta);
        ejecutar(filas);

        session().ModuloActual = QStringLiteral("BI");
        session().VerificarAcceso = true;
        m_modulo = std::make_unique<TFDataModulo>(false);
        openSqlite(m_modulo->puntoventa, ruta);
        openSqlite(m_modulo->vizEziraruvav, ruta);
    }

    ~SuitePrueba()
    {
        m_modulo.reset();
        session().reset();
    }

    // The first column of the first row of a statement, read as text.
    QString valor(const QString &select) const
    {
        data::DataSet q(QStringLiteral("qryPrueba"), &m_modulo->vizEziraruvav);
        q.setSql({select});
        q.open();
        return q.isEmpty() ? QString() : q.value(0).toString();
    }

    void ejecutar(const QString &filas) const
    {
        QStringList sentencias;
        for (const QString &s : filas.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty())
                sentencias << s;
        createDatabase(m_base.path(QStringLiteral("suite.db")), sentencias);
    }

private:
    TempBase m_base;
    MessageCapture m_captura;

public:
    RecordingMessageSink &mensajes = m_captura.sink;

private:
    std::unique_ptr<TFDataModulo> m_modulo;
};

} // namespace rbi::test
