// The grid export writes every row of its data set under one header row:
// read back with openpyxl for values, types, header style and widths.

#include "xlsx/xlsxtestutil.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "output/gridexport.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using rbi::test::cellOf;

class TestGridExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<rbi::data::Connection> m_connection;
    std::unique_ptr<rbi::data::DataSet> m_query;
    const QVector<rbi::data::GridColumn> m_columns {
        { QStringLiteral("emp_codigo"), QStringLiteral("Empleado") },
        { QStringLiteral("emp_nombre"), QStringLiteral("Nombre") },
        { QStringLiteral("monto"), QStringLiteral("Monto") },
        { QStringLiteral("cantidad"), QStringLiteral("Cant.") },
        { QStringLiteral("fecha"), QStringLiteral("Fecha") },
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_connection = std::make_unique<rbi::data::Connection>(QStringLiteral("grid"));
        m_connection->open(QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath(QStringLiteral("grid.db")));
        m_connection->execute(QStringLiteral(
            "create table nomina (emp_codigo varchar(10), emp_nombre varchar(60), monto numeric(12,2), cantidad int, fecha date)"));
        m_connection->execute(QStringLiteral(
            "insert into nomina values ('007', 'José Núñez', 1234.5, 3, '2026-01-15'),"
            " ('012', 'Un nombre bastante largo para la columna de nombres', -20, null, '2026-02-01'),"
            " ('020', null, 0, 7, null)"));
        m_query = std::make_unique<rbi::data::DataSet>(QStringLiteral("qrydatos"), m_connection.get());
        m_query->addSql(QStringLiteral("select * from nomina order by emp_codigo"));
        m_query->open();
    }

    void exportsEveryRowWithTypes()
    {
        rbi::output::ExportGrid grid;
        grid.setDataSet(m_query.get(), m_columns);
        const QString path = m_dir.filePath(QStringLiteral("nomina.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        const auto cell = [&](const char *ref) { return cellOf(book, QStringLiteral("Hoja1"), QString::fromLatin1(ref)); };

        const QStringList headers { "Empleado", "Nombre", "Monto", "Cant.", "Fecha" };
        for (int c = 0; c < headers.size(); ++c) {
            const QString ref = QChar(u'A' + c) + QStringLiteral("1");
            QCOMPARE(cellOf(book, "Hoja1", ref)["value"].toString(), headers[c]);
            QVERIFY(cellOf(book, "Hoja1", ref)["bold"].toBool());
        }
        QCOMPARE(cell("A2")["value"].toString(), QStringLiteral("007"));
        QCOMPARE(cell("A2")["type"].toString(), QStringLiteral("s"));
        QCOMPARE(cell("B2")["value"].toString(), QStringLiteral("José Núñez"));
        QCOMPARE(cell("C2")["value"].toDouble(), 1234.5);
        QCOMPARE(cell("C2")["format"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(cell("C3")["value"].toDouble(), -20.0);
        QCOMPARE(cell("D2")["value"].toInt(), 3);
        QCOMPARE(cell("D2")["type"].toString(), QStringLiteral("n"));
        QVERIFY(cell("D3")["value"].isNull());
        QCOMPARE(cell("E2")["value"].toString(), QStringLiteral("2026-01-15T00:00:00"));
        QCOMPARE(cell("E2")["format"].toString(), QStringLiteral("dd/mm/yyyy"));
        QVERIFY(cell("B4")["value"].isNull());
        QCOMPARE(book["sheets"]["Hoja1"]["max_row"].toInt(), 4);
        QCOMPARE(book["sheets"]["Hoja1"]["freeze"].toString(), QStringLiteral("A2"));

        const QJsonObject widths = book["sheets"]["Hoja1"]["widths"].toObject();
        QVERIFY(widths["B"].toDouble() > 50);   // the long name
        QVERIFY(widths["D"].toDouble() < 12);
        QVERIFY(book["package"]["testzip"].isNull());
    }

    void exportsAnEmptyQueryAsItsHeader()
    {
        rbi::data::DataSet empty(QStringLiteral("qryvacio"), m_connection.get());
        empty.addSql(QStringLiteral("select * from nomina where 1 = 0"));
        empty.open();
        rbi::output::ExportGrid grid;
        grid.setDataSet(&empty, m_columns);
        const QString path = m_dir.filePath(QStringLiteral("vacio.xlsx"));
        grid.exportToXlsx(path);
        const QJsonObject book = rbi::test::readWorkbook(path);
        QCOMPARE(book["sheets"]["Hoja1"]["max_row"].toInt(), 1);
        QCOMPARE(cellOf(book, "Hoja1", "E1")["value"].toString(), QStringLiteral("Fecha"));
    }

    void failuresLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown column") << "old.xlsx" << "no_existe" << "no tiene la columna \"no_existe\"";
        QTest::newRow("target is a folder") << "carpeta" << "monto" << "es una carpeta";
        QTest::newRow("folder missing") << "falta/old.xlsx" << "monto" << "No existe la carpeta";
    }

    void failuresLeaveTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QDir(m_dir.path()).mkpath(QStringLiteral("carpeta"));
        const QString path = m_dir.filePath(target);
        {
            QFile old(m_dir.filePath(QStringLiteral("old.xlsx")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        rbi::output::ExportGrid grid;
        grid.setDataSet(m_query.get(), { { field, QStringLiteral("Columna") } });
        try {
            grid.exportToXlsx(path);
            QFAIL("exportToXlsx() did not fail");
        } catch (const rbi::Error &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        QFile old(m_dir.filePath(QStringLiteral("old.xlsx")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("anterior"));
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
