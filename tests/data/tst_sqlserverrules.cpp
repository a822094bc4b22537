// The embedded database refuses what SQL Server refuses, with SQL Server's
// message number: date arithmetic, ungrouped columns, untyped nulls, a
// second statement while a result is read. And what goes to SQL Server is
// typed as the suite's columns need it.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/parameterbinder.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;
using namespace rbi::data;

// Checks three things: statements SQL Server refuses are refused here too, with its message
// numbers; a connection holds one streamed result at a time; and parameters are bound as SQL
// Server needs them.
class TestSqlServerRules : public QObject {
    Q_OBJECT

    test::TempBase m_base;
    // The one-active-result refusal is expected to name this connection, vizEziraruvav.
    Connection m_conn{QStringLiteral("vizEziraruvav")};
    // A second connection to the same file. It shows that a result held open on m_conn does not
    // block another connection.
    Connection m_other{QStringLiteral("puntoventa")};

    // Opens sql; the SQL Server message number of the refusal, 0 when accepted.
    int refusal(const QString &sql, const SqlParams &params = {}, QString *message = nullptr)
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({sql});
        for (const auto &p : params)
            ds.setParam(p.first, p.second);
        try {
            ds.open();
        } catch (const DatabaseError &e) {
            if (message)
                *message = e.message();
            // A refusal without a positive native code gives -1. No data row expects -1, so such a
            // case fails whichever row it is.
            return e.nativeCode().toInt() > 0 ? e.nativeCode().toInt() : -1;
        }
        // Reached only when open succeeded.
        return 0;
    }

    // Gives a QDateTime at the start of the day in local time. The tests use it where a datetime
    // is needed rather than a QDate.
    static QDateTime dt(int y, int m, int d) { return QDate(y, m, d).startOfDay(); }

private slots:
    // Table t gets two rows, with n 3 and 4, each dated in its date, datetime and datetime2
    // columns. Table w gets the single row with id 1.
    void initTestCase()
    {
        const QString db = m_base.path(QStringLiteral("suite.db"));
        test::createDatabase(db,
                             {
                                 "create table t (d date, dt datetime, d2 datetime2, n int, txt varchar(10))",
                                 // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): statements written over two lines
                                 "insert into t values (julianday('2026-12-01'), julianday('2026-12-01'), "
                                 "julianday('2026-12-01'), 3, 'a')",
                                 "insert into t values (julianday('2026-11-01'), julianday('2026-11-01'), "
                                 "julianday('2026-11-01'), 4, 'b')",
                                 "create table w (id integer primary key, dia datetime, monto real, nota text)",
                                 "insert into w values (1, julianday('2026-12-01'), 5, 'x')",
                             });
        test::openSqlite(m_conn, db);
        // Both connections open the same file.
        test::openSqlite(m_other, db);
    }

    // Each row gives a statement, its parameters and the SQL Server message number expected, 0
    // when accepted. A datetime with a datetime or a number is accepted; a date with a datetime
    // gives 402, date minus date gives 8117, and a date plus a number gives 206.
    void dateArithmetic_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlParams>("params");
        QTest::addColumn<int>("msg");
        // The same day is given once as a QDate and once as a QDateTime, so only the parameter's
        // type differs between the paired rows.
        const SqlParams date{{"p", QDate(2026, 12, 31)}};
        const SqlParams datetime{{"p", dt(2026, 12, 31)}};
        QTest::newRow("datetime - datetime") << "select dt - dt from t" << SqlParams() << 0;
        QTest::newRow("datetime + number") << "select dt + 1 from t" << SqlParams() << 0;
        QTest::newRow("datetime param - datetime column") << "select :p - dt from t" << datetime << 0;
        QTest::newRow("aging bucket, datetime")
            << "select sum(case when :p - dt between 0 and 30 then n else 0 end) from t" << datetime << 0;
        QTest::newRow("date param compared") << "select n - 1 from t where dt <= :p" << date << 0;
        QTest::newRow("date param in a function") << "select year(:p) - 1 from t" << date << 0;
        QTest::newRow("text + text") << "select txt + 'x' from t" << SqlParams() << 0;
        // The statement matches the accepted datetime row above, but here the parameter is a
        // QDate, so the refusal comes from the parameter type alone.
        QTest::newRow("date param - datetime column") << "select :p - dt from t" << date << 402;
        QTest::newRow("aging bucket, date")
            << "select sum(case when :p - dt between 0 and 30 then n else 0 end) from t" << date << 402;
        QTest::newRow("date param - date column") << "select :p - d from t" << date << 8117;
        QTest::newRow("datetime column - date column") << "select dt - d from t" << SqlParams() << 402;
        // The qualified names t.d and t.dt must still be typed from their columns.
        QTest::newRow("qualified date column") << "select t.d - t.dt from t" << SqlParams() << 402;
        QTest::newRow("date column + number") << "select d + 1 from t" << SqlParams() << 206;
        QTest::newRow("number - date param") << "select 1 - :p" << date << 206;
        QTest::newRow("datetime2 column - datetime param") << "select d2 - :p from t" << datetime << 402;
        QTest::newRow("date param + text") << "select :p + 'x'" << date << 402;
        QTest::newRow("date param - function") << "select :p - getdate()" << date << 8117;
    }

    void dateArithmetic()
    {
        QFETCH(QString, sql);
        QFETCH(SqlParams, params);
        QFETCH(int, msg);
        QString message;
        // When a statement is refused, its message must also carry "Msg <number>".
        QCOMPARE(refusal(sql, params, &message), msg);
        if (msg)
            QVERIFY2(message.contains(QStringLiteral("Msg %1").arg(msg)), qPrintable(message));
    }

    // Rows with an empty column must run. The others must be refused with 8120, and the message
    // must name the offending column.
    void grouping_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("column"); // the column refused; empty when accepted
        QTest::newRow("grouped column") << "select txt, sum(n) from t group by txt"
                                        << "";
        QTest::newRow("only aggregates") << "select count(*), sum(n) from t"
                                         << "";
        QTest::newRow("qualified") << "select t.txt, sum(t.n) total from t group by t.txt"
                                   << "";
        QTest::newRow("qualified against plain") << "select t.txt, count(*) from t group by txt"
                                                 << "";
        QTest::newRow("grouped expression") << "select year(dt) ano, sum(n) from t group by year(dt)"
                                            << "";
        QTest::newRow("expression of grouped ones")
            << "select year(dt) * 100 + month(dt), count(*) from t group by year(dt), month(dt)"
            << "";
        QTest::newRow("case over grouped")
            << "select case when txt = 'a' then 'A' else 'B' end k, count(*) from t group by txt"
            << "";
        QTest::newRow("column inside aggregate") << "select txt, max(n + 1) from t group by txt"
                                                 << "";
        QTest::newRow("isnull of aggregate") << "select txt, isnull(sum(n), 0) from t group by txt"
                                             << "";
        QTest::newRow("constant") << "select 'x' etiqueta, N'año' otra, count(*) from t"
                                  << "";
        QTest::newRow("aliases") << "select txt as codigo, count(*) as c from t group by txt"
                                 << "";
        QTest::newRow("convert of grouped")
            << "select convert(varchar(10), dt, 103), count(*) from t group by convert(varchar(10), dt, 103)"
            << "";
        QTest::newRow("convert of aggregate") << "select txt, convert(varchar(10), max(dt), 103) from t group by txt"
                                              << "";
        QTest::newRow("derived table") << "select x.txt, sum(x.n) from (select txt, n from t) x group by x.txt"
                                       << "";
        QTest::newRow("sub-select in the list") << "select txt, (select count(*) from w) c, sum(n) from t group by txt"
                                                << "";
        QTest::newRow("having and order") << "select txt from t group by txt having count(*) > 0 order by txt"
                                          << "";
        // n is neither grouped nor inside an aggregate.
        QTest::newRow("ungrouped column") << "select txt, n, sum(n) from t group by txt"
                                          << "n";
        // An aggregate without GROUP BY makes every plain column ungrouped.
        QTest::newRow("aggregate without group by") << "select txt, count(*) from t"
                                                    << "txt";
        QTest::newRow("case over ungrouped") << "select case when n > 0 then 1 else 0 end, count(*) from t group by txt"
                                             << "n";
        QTest::newRow("qualified ungrouped") << "select t.n, count(*) from t group by txt"
                                             << "t.n";
        // The rule also applies inside a derived table; the outer count(*) alone would be
        // accepted.
        QTest::newRow("inside a derived table")
            << "select count(*) from (select txt, n, count(*) c from t group by txt) x"
            << "n";
        // Each part of a union is judged on its own. The first part has no aggregate, while the
        // second pairs count(*) with an ungrouped txt.
        QTest::newRow("second part of a union") << "select txt, 0 from t union all select txt, count(*) from t"
                                                << "txt";
        // A star beside an aggregate is refused, and the message names '*'.
        QTest::newRow("star") << "select *, count(*) from t group by txt"
                              << "*";
    }

    void grouping()
    {
        QFETCH(QString, sql);
        QFETCH(QString, column);
        QString message;
        QVERIFY2(refusal(sql, {}, &message) == (column.isEmpty() ? 0 : 8120), qPrintable(message));
        if (!column.isEmpty())
            QVERIFY2(message.contains(QLatin1Char('\'') + column + QLatin1Char('\'')), qPrintable(message));
    }

    // A null with no type is refused, while a null that carries a Qt type is accepted.
    void nullParameters_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("null without a type") << QVariant() << false;
        QTest::newRow("date null") << QVariant(QMetaType::fromType<QDate>()) << true;
        QTest::newRow("datetime null") << QVariant(QMetaType::fromType<QDateTime>()) << true;
        QTest::newRow("number null") << QVariant(QMetaType::fromType<double>()) << true;
        QTest::newRow("text null") << QVariant(QMetaType::fromType<QString>()) << true;
    }

    void nullParameters()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        // Each value is tried in a write and in a read. The update targets id 0, which no row of w
        // has, so accepted runs change nothing.
        for (const QString &sql : {QStringLiteral("update w set dia = :v where id = 0"),
                                   QStringLiteral("select count(*) from w where dia = :v")}) {
            try {
                if (sql.startsWith(QLatin1String("update")))
                    m_conn.execute(sql, {{QStringLiteral("v"), value}});
                else
                    m_conn.select(sql, {{QStringLiteral("v"), value}}).reset();
                QVERIFY2(accepted, qPrintable(sql));
            } catch (const DatabaseError &e) {
                QVERIFY2(!accepted, qPrintable(e.message()));
                // An untyped null is refused with native code 257, and the message must name the
                // parameter :v.
                QCOMPARE(e.nativeCode(), QStringLiteral("257"));
                QVERIFY(e.message().contains(QLatin1String(":v")));
            }
        }
    }

    // A null typed into a row goes with its column's type.
    void editedNullsAreTyped()
    {
        // Opened on table w, whose only row has id 1.
        DataSet ds(QStringLiteral("qryW"), &m_conn);
        ds.setTableName(QStringLiteral("w"));
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("dia"), QVariant());
        ds.setValue(QStringLiteral("monto"), QVariant());
        ds.setValue(QStringLiteral("nota"), QVariant());
        // Posting writes the three nulls, which works only if each one goes with its column's
        // type; nullParameters shows that an untyped null is refused.
        ds.post();
        ds.close();
        // Reopening reads the row again, so the null checks see what was stored.
        ds.open();
        QVERIFY(ds.fieldByName(QStringLiteral("dia")).isNull());
        QVERIFY(ds.fieldByName(QStringLiteral("monto")).isNull());
        // Puts back the row's date and amount for the tests that follow; nota is left null.
        ds.edit();
        ds.setValue(QStringLiteral("dia"), dt(2026, 12, 1));
        ds.setValue(QStringLiteral("monto"), 5.0);
        ds.post();
    }

    // Each step runs while a streamed result is open on m_conn, and accepted tells whether the
    // statement that follows may run.
    void oneActiveResult_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("select on the same connection") << "select" << false;
        QTest::newRow("write on the same connection") << "execute" << false;
        QTest::newRow("transaction on the same connection") << "begin" << false;
        QTest::newRow("select on another connection") << "other" << true;
        QTest::newRow("after the last row") << "read" << true;
        QTest::newRow("after closing it") << "close" << true;
        QTest::newRow("rollback drops it") << "rollback" << true;
        QTest::newRow("released for all") << "release" << true;
    }

    void oneActiveResult()
    {
        QFETCH(QString, step);
        QFETCH(bool, accepted);
        // The transaction begins before the open, so the streamed result lives inside a
        // transaction that the rollback step drops.
        if (step == QLatin1String("rollback"))
            m_conn.beginTrans();
        DataSet streamed(QStringLiteral("qryStream"), &m_conn);
        // A unidirectional data set reads rows as it fetches them, so its result stays open on the
        // connection.
        streamed.setUniDirectional(true);
        streamed.setSql({QStringLiteral("select n from t order by n")});
        streamed.open();
        // Precondition for every step: the open result is recorded on m_conn.
        QVERIFY(m_conn.hasActiveResult());
        if (step == QLatin1String("read")) {
            // Reading up to the end of the rows ends the result.
            while (!streamed.eof())
                streamed.next();
        } else if (step == QLatin1String("close")) {
            streamed.close();
        } else if (step == QLatin1String("rollback")) {
            m_conn.rollbackTrans();
        } else if (step == QLatin1String("release")) {
            // The static release reports the one open result. Afterwards next() finds no more
            // rows.
            QCOMPARE(Connection::releaseAllResults(), 1);
            streamed.next();
            QVERIFY(streamed.eof());
        }
        // "execute" and "begin" act on m_conn; otherwise a select runs on m_other for "other" and
        // on m_conn for every other step.
        try {
            if (step == QLatin1String("execute"))
                m_conn.execute(QStringLiteral("update w set monto = monto where id = 1"));
            else if (step == QLatin1String("begin"))
                m_conn.beginTrans();
            else
                (step == QLatin1String("other") ? m_other : m_conn).select(QStringLiteral("select 1")).reset();
            QVERIFY(accepted);
        } catch (const DatabaseError &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            // A refusal carries SQL state HY000 and names the connection.
            QCOMPARE(e.sqlState(), QStringLiteral("HY000"));
            QVERIFY(e.message().contains(QLatin1String("vizEziraruvav")));
        }
        // The result stays open when the statement was refused, or when the statement ran on the
        // other connection.
        const bool stillOpen = !accepted || step == QLatin1String("other");
        QCOMPARE(m_conn.hasActiveResult(), stillOpen);
        // The streamed result still reads on where the statement was refused.
        if (stillOpen) {
            // The first row, n = 3, is still current, and next() moves on to 4.
            QCOMPARE(streamed.value(0).toInt(), 3);
            streamed.next();
            QCOMPARE(streamed.value(0).toInt(), 4);
        }
        // Closing must clear the active result in every case.
        streamed.close();
        QVERIFY(!m_conn.hasActiveResult());
    }

    // A data set that keeps its rows leaves nothing open behind it.
    void keptRowsAreReadAtOpen()
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({QStringLiteral("select n from t order by n")});
        ds.open();
        // With no result held after open, the update below on the same connection is accepted.
        QVERIFY(!m_conn.hasActiveResult());
        m_conn.execute(QStringLiteral("update w set monto = monto where id = 1"));
        // Both rows of t are still there after the update.
        QCOMPARE(ds.recordCount(), 2);
    }

    // What goes to SQL Server: datetime where T-SQL subtracts, Unicode where
    // the text needs it.
    void sqlServerBinding_data()
    {
        // Each row gives the input SQL, its parameters, the text expected with ? placeholders, and
        // how many values stay bound.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlParams>("params");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("values");
        // A QDateTime parameter is wrapped in convert(datetime, ?), so that the T-SQL subtraction
        // gets a datetime.
        QTest::newRow("datetime") << "select :f - cxc_fecha_vence" << SqlParams{{"f", dt(2026, 1, 2)}}
                                  << "select convert(datetime, ?) - cxc_fecha_vence" << 1;
        // A QDate parameter is bound as a plain placeholder.
        QTest::newRow("date stays a date")
            << "where cxc_fecha <= :f" << SqlParams{{"f", QDate(2026, 1, 2)}} << "where cxc_fecha <= ?" << 1;
        QTest::newRow("ascii text bound")
            << "where clt_codigo = :c" << SqlParams{{"c", QStringLiteral("C01")}} << "where clt_codigo = ?" << 1;
        // Accented text goes into the statement as an N literal, with its quote doubled (O'Neil
        // becomes O''Neil), so no value stays bound.
        QTest::newRow("accented text as unicode")
            << "where nombre like :c" << SqlParams{{"c", QStringLiteral("%Peña O'Neil%")}}
            << "where nombre like N'%Peña O''Neil%'" << 0;
        // Characters such as €, Ω and ✓ also go in as an N literal.
        QTest::newRow("text beyond the code page")
            << "update t set nota = :c" << SqlParams{{"c", QStringLiteral("€ Ω ✓")}} << "update t set nota = N'€ Ω ✓'"
            << 0;
        // A null that carries a text type stays a bound value.
        QTest::newRow("typed null text") << "update t set nota = :c"
                                         << SqlParams{{"c", QVariant(QMetaType::fromType<QString>())}}
                                         << "update t set nota = ?" << 1;
        // A literal already in the SQL gets the N prefix when it holds non-ASCII text. One that
        // already has the prefix, or one that is plain ASCII, is left as it is.
        QTest::newRow("accented literal") << "where nombre = 'Peña'" << SqlParams() << "where nombre = N'Peña'" << 0;
        QTest::newRow("literal with its N") << "where nombre = N'Peña'" << SqlParams() << "where nombre = N'Peña'" << 0;
        QTest::newRow("ascii literal") << "where cia_codigo = '01'" << SqlParams() << "where cia_codigo = '01'" << 0;
    }

    void sqlServerBinding()
    {
        QFETCH(QString, sql);
        QFETCH(SqlParams, params);
        QFETCH(QString, sent);
        QFETCH(int, values);
        // Binding works on the token list from tokenizeSql, not on the raw text.
        const BoundStatement bound = bindParametersForSqlServer(tokenizeSql(sql), params);
        QCOMPARE(bound.sql, sent);
        // values counts only what stays behind a placeholder, while used, checked below, holds
        // every parameter.
        QCOMPARE(bound.values.size(), values);
        // The trace shows every parameter as it was given.
        QCOMPARE(bound.used.size(), params.size());
    }

    // An untyped null parameter is refused during binding, so no SQL text is produced for it.
    void untypedNullNeverReachesSqlServer()
    {
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 bindParametersForSqlServer(tokenizeSql("update t set d = :d"), {{"d", QVariant()}}));
    }
};

// Provides a main without a GUI application that runs each private slot in the order it is
// declared.
QTEST_GUILESS_MAIN(TestSqlServerRules)
#include "tst_sqlserverrules.moc"
