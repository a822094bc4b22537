// SQL Server's T-SQL text run on SQLite gives SQL Server's results.

#include "data/dataset.h"
#include "data/error.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;
using namespace rbi::data;

class TestSqliteDialect : public QObject {
    Q_OBJECT

    test::TempBase m_base;
    // One connection serves the whole class; initTestCase opens it on the suite database, and
    // every DataSet in the tests reads through it.
    Connection m_conn{QStringLiteral("vizEziraruvav")};

    // The first column of the first row of sql, as text.
    QString scalar(const QString &sql, const SqlParams &params = {})
    {
        // Each call uses a fresh data set, so no parameters or rows carry over from the previous
        // query.
        DataSet ds(QStringLiteral("qry"), &m_conn);
        // setSql takes a list of lines, so the text is split at each line break; the "comment
        // untouched" row relies on this so its -- comment ends before "+ 1", giving 1 + 1 = 2.
        ds.setSql(sql.split(QLatin1Char('\n')));
        for (const auto &p : params)
            ds.setParam(p.first, p.second);
        ds.open();
        // "<empty>" marks a query that found no row. A row whose value is null is a different
        // case: the "text + null" row expects an empty string for it.
        return ds.eof() ? QStringLiteral("<empty>") : ds.fieldByName(ds.columnName(0)).asString();
    }

private slots:
    // Builds the suite database before any test runs. Dates are stored as julianday numbers, for
    // example P1's fecha is julianday('2026-12-12'), so the reads below check that they come back
    // as dates.
    void initTestCase()
    {
        const QString db = m_base.path(QStringLiteral("suite.db"));
        test::createDatabase(
            db,
            {
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): statements written over two lines
                "create table cxc (cia_codigo varchar(4), pag_codigo varchar(10), clt_nombre varchar(40), "
                "fecha date, registro datetime, monto decimal(18,2), cantidad int)",
                "insert into cxc values ('01', 'P1', 'José Pérez', julianday('2026-12-12'), "
                "julianday('2026-12-12 08:30:00'), 100.5, 7)",
                "insert into cxc values ('01', 'P2', 'ÁNGELA RUIZ', julianday('2026-11-20'), "
                "julianday('2026-11-20 17:05:10'), 50, 3)",
                "insert into cxc values ('02', null, 'Zoe', julianday('2026-10-01'), null, null, 2)",
                "create table cxp (cia_codigo varchar(4), fecha date, monto real)",
                "insert into cxp values ('01', julianday('2025-01-31'), 9)",
                "create view vwtransacciones as select cia_codigo, fecha, monto from cxc "
                "union all select cia_codigo, fecha, monto from cxp",
                // The suite's dates are datetime: T-SQL subtracts those.
                "create table vence (cantidad int, dia datetime)",
                "insert into vence select cantidad, fecha from cxc",
            });
        // The connection is opened only after the tables and the view exist.
        test::openSqlite(m_conn, db);
    }

    // Each row pairs a T-SQL statement with the text expected from its first value. The rows cover
    // T-SQL functions, + as concatenation or addition, LIKE rules, integer division and TOP.
    void constructs_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // getdate() converted with style 103 gives day/month/year, so the expected text is today's
        // date in that same form.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

        QTest::newRow("isnull null") << "select isnull(null, 'x')"
                                     << "x";
        QTest::newRow("isnull column") << "select isnull(pag_codigo, 'sin pago') from cxc where cia_codigo = '02'"
                                       << "sin pago";
        // No row has cia_codigo '99', so sum gives null and isnull turns it into 0.
        QTest::newRow("isnull of sum") << "select isnull(sum(monto), 0) from cxc where cia_codigo = '99'"
                                       << "0";
        QTest::newRow("ISNULL upper case") << "SELECT ISNULL(NULL,5)"
                                           << "5";
        QTest::newRow("day") << "select day(fecha) from cxc where pag_codigo = 'P1'"
                             << "12";
        QTest::newRow("month") << "select month(fecha) from cxc where pag_codigo = 'P1'"
                               << "12";
        QTest::newRow("year") << "select year(fecha) from cxc where pag_codigo = 'P1'"
                              << "2026";
        QTest::newRow("year in where") << "select count(*) from cxc where year(fecha) = 2026 and month(fecha) = 11"
                                       << "1";
        QTest::newRow("getdate") << "select convert(varchar(10),getdate(),103) fecha" << today;
        QTest::newRow("convert 103") << "select convert(varchar(10), fecha, 103) from cxc where pag_codigo = 'P2'"
                                     << "20/11/2026";
        QTest::newRow("convert 112") << "select convert(varchar(8), fecha, 112) from cxc where pag_codigo = 'P2'"
                                     << "20261120";
        QTest::newRow("convert int") << "select convert(int, '42') + 1"
                                     << "43";
        QTest::newRow("convert number to text") << "select 'n' + convert(varchar(5), 2 * 3)"
                                                << "n6";
        // char(39) is a single quote, joined to P1's pag_codigo to give 'P1.
        QTest::newRow("char(39)+column") << "select char(39)+pag_codigo pagcodigo\nfrom cxc where cantidad = 7"
                                         << "'P1";
        QTest::newRow("text + text") << "select 'a' + 'b'"
                                     << "ab";
        QTest::newRow("chain with column")
            << "select '[' + cia_codigo + '-' + pag_codigo + ']' from cxc where cantidad = 3"
            << "[01-P2]";
        // In T-SQL, + with a null gives null. The row still exists, so scalar returns an empty
        // string rather than "<empty>".
        QTest::newRow("text + null") << "select 'a' + null"
                                     << "";
        QTest::newRow("numbers add") << "select 1 + 2"
                                     << "3";
        // monto 100.5 plus cantidad 7 gives 107.5, so + adds when both sides are numbers.
        QTest::newRow("float add") << "select monto + cantidad from cxc where cantidad = 7"
                                   << "107.5";
        // * must still bind tighter than +: 6 + 20 = 26.
        QTest::newRow("precedence") << "select 2 * 3 + 4 * 5"
                                    << "26";
        // The operators apply left to right: (10 - 2) + 3 = 11, not 10 - (2 + 3) = 5.
        QTest::newRow("minus then plus") << "select 10 - 2 + 3"
                                         << "11";
        QTest::newRow("plus then minus") << "select 10 + 2 - 3"
                                         << "9";
        QTest::newRow("unary minus") << "select -2 + 5"
                                     << "3";
        QTest::newRow("plus in case") << "select case when 1 = 1 then 'a' + 'b' else 'c' end"
                                      << "ab";
        QTest::newRow("plus in function") << "select upper('a' + 'b')"
                                          << "AB";
        // Text inside quotes must reach the result unchanged, even when it looks like isnull, +,
        // top or a comment.
        QTest::newRow("literal untouched") << "select 'isnull(a,b) + top 5 -- x'"
                                           << "isnull(a,b) + top 5 -- x";
        QTest::newRow("comment untouched") << "select 1 -- + 'a' isnull(\n+ 1"
                                           << "2";
        QTest::newRow("upper accented") << "select upper(clt_nombre) from cxc where cantidad = 7"
                                        << "JOSÉ PÉREZ";
        // The pattern is in lower case yet matches 'José Pérez', so the accented letters must fold
        // case too.
        QTest::newRow("like case-insensitive") << "select count(*) from cxc where clt_nombre like '%pérez%'"
                                               << "1";
        QTest::newRow("like accented capital") << "select count(*) from cxc where clt_nombre like 'ángela%'"
                                               << "1";
        // Case folds but accents stay: 'angela%' does not match 'ÁNGELA RUIZ'.
        QTest::newRow("like keeps accents") << "select count(*) from cxc where clt_nombre like 'angela%'"
                                            << "0";
        // P1 and P2 match. The null pag_codigo of company '02' does not.
        QTest::newRow("like underscore") << "select count(*) from cxc where pag_codigo like 'p_'"
                                         << "2";
        // The set [jz] matches the first letters of José and Zoe, giving 2.
        QTest::newRow("like set") << "select count(*) from cxc where clt_nombre like '[jz]%'"
                                  << "2";
        // Only José starts with j, which leaves Ángela and Zoe.
        QTest::newRow("not like") << "select count(*) from cxc where clt_nombre not like 'j%'"
                                  << "2";
        QTest::newRow("names in any case") << "SELECT COUNT(*) FROM CXC WHERE CIA_CODIGO = '01'"
                                           << "2";
        // Two integer operands divide as integers, as in T-SQL: 7 / 2 = 3.
        QTest::newRow("integer division") << "select 7 / 2"
                                          << "3";
        QTest::newRow("integer column division") << "select cantidad / 2 from cxc where cantidad = 7"
                                                 << "3";
        // Sorting ascending by cantidad puts Zoe (2) before P2 (3) and P1 (7), so TOP 1 keeps Zoe.
        QTest::newRow("top") << "select top 1 clt_nombre from cxc order by cantidad"
                             << "Zoe";
        QTest::newRow("top count") << "select count(*) from (select top 2 pag_codigo from cxc order by cantidad desc) t"
                                   << "2";
        // TOP with its count in parentheses, placed after DISTINCT, must also be understood.
        QTest::newRow("distinct top") << "select count(*) from (select distinct top (1) cia_codigo from cxc) t"
                                      << "1";
        QTest::newRow("to_number") << "select to_number('12') + 1"
                                   << "13";
        QTest::newRow("N literal") << "select N'año'"
                                   << "año";
        // len does not count trailing spaces, so 'abc  ' gives 3.
        QTest::newRow("len") << "select len('abc  ')"
                             << "3";
        // The substring starts at the 1-based position 2 and takes 3 characters.
        QTest::newRow("substring") << "select substring('abcdef', 2, 3)"
                                   << "bcd";
    }

    void constructs()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(scalar(sql), expected);
    }

    // char(39)+pag_codigo written right after cxc.*, with the statement split over lines, must
    // still read as concatenation. The star columns must come through beside the computed ones.
    void concatenationBesideAStar()
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({"select cxc.*,char(39)+pag_codigo pagcodigo,", "       cantidad * 2 doble",
                   "  from cxc where cantidad = 7"});
        ds.open();
        QCOMPARE(ds.fieldByName("pagcodigo").asString(), QString("'P1"));
        // cantidad 7 doubled gives 14.
        QCOMPARE(ds.fieldByName("doble").asInteger(), 14);
        QCOMPARE(ds.fieldByName("clt_nombre").asString(), QString("José Pérez"));
    }

    void topReturnsTheFirstRows()
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        // The trailing semicolon on the last line must not break the query. Taking cantidad 7, 3,
        // 2 in descending order, TOP 2 keeps 7 and 3, and the first row holds 7.
        ds.setSql({"select top 2 cantidad", "  from cxc", " order by cantidad desc;"});
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.fieldByName("cantidad").asInteger(), 7);
    }

    // vence holds the days 2026-12-12, 2026-11-20 and 2026-10-01. Each cutoff counts the rows
    // whose age in days lies from 1 to 30.
    void dateArithmeticGivesDays_data()
    {
        QTest::addColumn<QDate>("cutoff");
        QTest::addColumn<QString>("expected");
        // The ages are 1 and 23 days, and both fall in range.
        QTest::newRow("one day after") << QDate(2026, 12, 13) << "2";
        // The ages are 0 and 22, so only the 22-day row counts.
        QTest::newRow("same day") << QDate(2026, 12, 12) << "1";
        // The ages are 30 and 52; 30 counts because between includes its upper bound.
        QTest::newRow("thirty days") << QDate(2027, 1, 11) << "1";
        // The ages are 31 and 53, and neither is in range.
        QTest::newRow("thirty-one days") << QDate(2027, 1, 12) << "0";
    }

    void dateArithmeticGivesDays()
    {
        QFETCH(QDate, cutoff);
        QFETCH(QString, expected);
        // A datetime parameter minus a datetime column gives a number of days, as T-SQL gives for
        // datetime values.
        QCOMPARE(
            scalar("select count(*) from vence where :fecha - dia between 1 and 30", {{"fecha", cutoff.startOfDay()}}),
            expected);
        // 2026-12-20 minus 2026-12-12 is 8 days.
        QCOMPARE(
            scalar("select :fecha - dia from vence where cantidad = 7", {{"fecha", QDate(2026, 12, 20).startOfDay()}}),
            QString("8"));
    }

    // Each row checks both the Qt type and the value of the first column, so values stored as
    // julian day numbers must come back as QDate or QDateTime.
    void datesComeBackAsDates_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        const QVariant d1212(QDate(2026, 12, 12));
        QTest::newRow("column") << "select fecha from cxc where cantidad = 7" << d1212;
        QTest::newRow("max") << "select max(fecha) as fecha from cxc" << d1212;
        // Adding 0 makes the value an expression. It comes back as the stored julian day number of
        // 2026-12-12, 2461386.5, not as a date.
        QTest::newRow("max without alias keeps number")
            << "select max(fecha) + 0 as n from cxc where cantidad = 7" << QVariant(2461386.5);
        // The view unions cxc with cxp, and its fecha still reads as a date. Descending order puts
        // 2026-12-12 ahead of cxp's 2025-01-31.
        QTest::newRow("view over union") << "select fecha from vwtransacciones order by fecha desc" << d1212;
        QTest::newRow("max over view") << "select max(fecha) fecha from vwtransacciones" << d1212;
        QTest::newRow("union") << "select fecha from cxp union select fecha from cxc order by 1 desc" << d1212;
        // A datetime column comes back as a UTC QDateTime that includes its time of 08:30.
        QTest::newRow("datetime") << "select registro from cxc where cantidad = 7"
                                  << QVariant(QDateTime(QDate(2026, 12, 12), QTime(8, 30), Qt::UTC));
        QTest::newRow("max datetime") << "select max(registro) registro from cxc"
                                      << QVariant(QDateTime(QDate(2026, 12, 12), QTime(8, 30), Qt::UTC));
        // Zoe's registro is null, which is expected as a QVariant carrying no type at all.
        QTest::newRow("null date") << "select registro from cxc where cantidad = 2" << QVariant();
    }

    void datesComeBackAsDates()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({sql});
        ds.open();
        const QVariant v = ds.value(0);
        // The type is checked on its own, so a date that comes back as text or as a number fails
        // with a type mismatch.
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
    }

    // Writes a leap day through named parameters and reads it back as a date, a datetime and
    // style-103 text. The agenda table is created here, in the shared suite database.
    void dateParametersRoundTrip()
    {
        m_conn.execute(QStringLiteral("create table agenda (dia date, momento datetime)"));
        m_conn.execute(QStringLiteral("insert into agenda values (:d, :m)"),
                       {{"d", QDate(2024, 2, 29)}, {"m", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))}});
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({"select dia, momento, convert(varchar(10), dia, 103) texto from agenda where dia = :d"});
        // The date parameter must compare equal to the stored date, or the row is not found.
        ds.setParam(QStringLiteral("d"), QDate(2024, 2, 29));
        ds.open();
        QCOMPARE(ds.fieldByName("dia").asDate(), QDate(2024, 2, 29));
        QCOMPARE(ds.fieldByName("momento").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));
        QCOMPARE(ds.fieldByName("texto").asString(), QString("29/02/2024"));
    }

    // The doubled quote stands for one quote inside the literal, so the value compared is O'Neil.
    // No row has it, so the count is 0.
    void spliceTextWithQuoteMatchesNothing()
    {
        // A value spliced with its quotes doubled keeps the statement valid.
        QCOMPARE(scalar("select count(*) from cxc where cia_codigo = 'O''Neil'"), QString("0"));
    }
};

// Provides a main without a GUI application that runs each private slot in the order it is
// declared.
QTEST_GUILESS_MAIN(TestSqliteDialect)
#include "tst_sqlitedialect.moc"
