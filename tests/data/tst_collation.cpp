// Text compares and sorts on the embedded database as on the suite's server:
// case-insensitive, accent-sensitive, Spanish order, trailing blanks ignored
// in equality.

#include "data/dataset.h"
#include "data/spanishcollation.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;
using namespace rbi::data;

class TestCollation : public QObject {
    Q_OBJECT

    test::TempBase m_base;
    Connection m_conn{QStringLiteral("vizEziraruvav")};

    QStringList column(const QString &sql)
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({sql});
        ds.open();
        QStringList values;
        for (; !ds.eof(); ds.next())
            values << ds.value(0).toString();
        return values;
    }

private slots:
    void initTestCase()
    {
        const QString db = m_base.path(QStringLiteral("suite.db"));
        test::createDatabase(db, {
            "create table monedas (mon_codigo text collate nocase, mon_descripcion text collate nocase)",
            "insert into monedas values ('USD', 'Dólar'), ('DOP', 'Peso'), ('EUR', 'Euro')",
            "create table companias (cia_codigo text collate nocase, cia_descripcion text collate nocase)",
            "insert into companias values ('01', 'Uno'), ('02', 'Dos')",
            "create table clientes (clt_nombre text collate nocase)",
            "insert into clientes values ('Daniel'), ('carlos'), ('Ángel'), ('Bruno'), ('Nuñez'), ('Nunez'), "
            "('Núñez'), ('Oscar'), ('José'), ('Jose'), ('ANGEL'), ('angel  ')",
        });
        test::openSqlite(m_conn, db);
    }

    void equalityIgnoresCaseAndTrailingBlanks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lower-case currency") << "select mon_codigo from monedas where mon_codigo = 'usd'"
                                             << QStringList{"USD"};
        QTest::newRow("code with a trailing blank") << "select cia_codigo from companias where cia_codigo = '01 '"
                                                    << QStringList{"01"};
        QTest::newRow("accents still count") << "select clt_nombre from clientes where clt_nombre = 'jose'"
                                             << QStringList{"Jose"};
        QTest::newRow("in list") << "select mon_codigo from monedas where mon_codigo in ('dop','eur') order by 1"
                                 << QStringList{"DOP", "EUR"};
        QTest::newRow("group by folds case") << "select count(*) from clientes group by clt_nombre having clt_nombre = 'angel'"
                                             << QStringList{"2"};
    }
    void equalityIgnoresCaseAndTrailingBlanks()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(column(sql), expected);
    }

    void namesSortInSpanishOrder()
    {
        const QStringList names = column(QStringLiteral(
            "select clt_nombre from clientes where clt_nombre not in ('ANGEL','Jose','José') order by clt_nombre"));
        QCOMPARE(names, (QStringList{"Ángel", "Bruno", "carlos", "Daniel", "Nunez", "Nuñez", "Núñez", "Oscar"}));
    }

    void compareFunction_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case") << "abc" << "ABC" << 0;
        QTest::newRow("trailing blanks") << "ab  " << "ab" << 0;
        QTest::newRow("leading blanks count") << " ab" << "ab" << -1;
        QTest::newRow("accent sorts with its letter") << "Ángel" << "Bruno" << -1;
        QTest::newRow("accent is not equal") << "José" << "Jose" << 1;
        QTest::newRow("ñ after n") << "Ñame" << "Nube" << 1;
        QTest::newRow("ñ before o") << "ñ" << "o" << -1;
        QTest::newRow("prefix first") << "Ana" << "Ana María" << -1;
        QTest::newRow("accent after a shared prefix") << "Ferretería El Sol" << "Ferreteria El Sol" << 1;
        QTest::newRow("accent does not outweigh a later letter") << "Ferretería A" << "Ferreteria B" << -1;
        QTest::newRow("upper-case accent") << "ÁNGEL" << "ángel" << 0;
        QTest::newRow("diaeresis with its letter") << "Güiro" << "Guzmán" << -1;
    }
    void compareFunction()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QByteArray left = a.toUtf8();
        const QByteArray right = b.toUtf8();
        const int result = compareSpanish(left.constData(), std::size_t(left.size()), right.constData(),
                                          std::size_t(right.size()));
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = compareSpanish(right.constData(), std::size_t(right.size()), left.constData(),
                                           std::size_t(left.size()));
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }
};

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
