// Splicing typed values into SQL: ordinary input unchanged, quotes doubled,
// numbers checked, and injected text kept inside its literal.

#include "data/dataset.h"
#include "data/error.h"
#include "data/sqlsplice.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;

class TestSqlSplice : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs raw input with the literal it must become. The injection row shows why
    // doubling is enough: every quote in x' or '1'='1 is doubled, so the whole text stays one
    // literal and the or clause never reaches the parser.
    void quoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("ordinary") << "01"
                                  << "'01'";
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("quote") << "O'Neil"
                               << "'O''Neil'";
        QTest::newRow("injection") << "x' or '1'='1"
                                   << "'x'' or ''1''=''1'";
    }

    void quoting()
    {
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        QCOMPARE(sql::quoted(value), quoted);
        // sql::text must give the body of the literal without the outer quotes, so wrapping it by
        // hand has to match sql::quoted exactly, the empty row included.
        QCOMPARE(QLatin1Char('\'') + sql::text(value) + QLatin1Char('\''), quoted);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("number") << "12"
                                << "12";
        QTest::newRow("blanks") << " 7 "
                                << "7";
        QTest::newRow("negative") << "-1"
                                  << "-1";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("decimal") << "1.5"
                                 << "";
        QTest::newRow("injection") << "1 or 1=1"
                                   << "";
    }

    // An empty expected value marks input that sql::number must reject with Error; accepted input
    // comes back with surrounding blanks trimmed, as " 7 " gives 7. The second argument, "el mes",
    // is the field name handed to the check.
    void numbers()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        if (expected.isEmpty())
            QVERIFY_THROWS_EXCEPTION(Error, sql::number(value, QStringLiteral("el mes")));
        else
            QCOMPARE(sql::number(value, QStringLiteral("el mes")), expected);
    }

    void years()
    {
        QCOMPARE(sql::year(QStringLiteral(" 2026 ")), QString("2026"));
        // Each bad value is refused for a different reason: two digits, five digits, a letter in
        // place of a digit, nothing at all, and a trailing semicolon after four valid digits.
        for (const char *bad : {"26", "20266", "2o26", "", "2026;"})
            QVERIFY_THROWS_EXCEPTION(Error, sql::year(QString::fromLatin1(bad)));
    }

    void orList()
    {
        // Blank entries are dropped and the rest are trimmed and quoted, so " 02 " becomes '02'
        // and O'B becomes 'O''B'; when every entry is blank the result is an empty string, not an
        // empty pair of parentheses.
        QCOMPARE(sql::orList("loc_codigo", {"01", " 02 ", "", "O'B"}),
                 QString("(loc_codigo = '01' or loc_codigo = '02' or loc_codigo = 'O''B')"));
        QCOMPARE(sql::orList("loc_codigo", {" ", ""}), QString());
    }

    // With a quote in the input the statement stays valid, matches nothing
    // and runs nothing else.
    void injectedTextStaysData()
    {
        test::TempBase base;
        const QString db = base.path(QStringLiteral("suite.db"));
        test::createDatabase(db,
                             {"create table clientes (clt_codigo varchar(10))", "insert into clientes values ('C1')"});
        data::Connection conn(QStringLiteral("vizEziraruvav"));
        test::openSqlite(conn, db);
        data::DataSet ds(QStringLiteral("qry"), &conn);
        // The doubled quote keeps the delete and the comment marker inside the compared literal,
        // so the query only looks for that exact code and finds no row.
        ds.setSql({"select * from clientes", " where clt_codigo = " + sql::quoted("C1'; delete from clientes; --")});
        ds.open();
        QVERIFY(ds.isEmpty());
        ds.close();
        ds.setSql({"select count(*) n from clientes where clt_codigo = " + sql::quoted("x' or '1'='1")});
        ds.open();
        QCOMPARE(ds.fieldByName("n").asInteger(), 0);
        ds.close();
        // Counting with no filter proves that the row C1 outlived both spliced statements above.
        ds.setSql({"select count(*) n from clientes"});
        ds.open();
        QCOMPARE(ds.fieldByName("n").asInteger(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSqlSplice)
#include "tst_sqlsplice.moc"
