// Data sets on SQLite: opening, navigation, after-scroll, filter, field
// access, locate, parameters, editing, lookup fields, master-detail,
// transactions and the SQL trace.

#include "data/dataset.h"
#include "data/error.h"
#include "data/sqllog.h"
#include "testutil/testutil.h"

#include <QtTest>
#include <ctime>

using namespace rbi;
using namespace rbi::data;

// Tests of DataSet and Connection on SQLite; QtTest calls init before and cleanup after each test
// slot, so every slot gets a fresh database file and connection holding the same rows, and writes
// made in one slot never reach another.
class TestDataSet : public QObject {
    Q_OBJECT

    test::TempBase *m_base = nullptr;
    // Kept so that transactions() can open a second Connection on the same file.
    QString m_db;
    // Owned here: created in init and deleted in cleanup before m_base, so the connection closes
    // before its temporary directory is removed.
    Connection *m_conn = nullptr;

    // Opens a data set on sql with the given parameters.
    void openQuery(DataSet &ds, const QStringList &lines, const SqlParams &params = {})
    {
        // Set on every call, so a data set built without a connection still runs on the current
        // slot's fresh one.
        ds.setConnection(m_conn);
        ds.setSql(lines);
        // Parameters are set before open so they are bound when the statement runs; their names
        // need not match the case in the SQL, as "CIA" binds :cia in parameters().
        for (const auto &p : params)
            ds.setParam(p.first, p.second);
        ds.open();
    }

private slots:
    void init()
    {
        m_base = new test::TempBase;
        m_db = m_base->path(QStringLiteral("suite.db"));
        // Two companies with two localidades each, two divisiones, and an empty notas table that
        // slots fill when they need rows.
        test::createDatabase(
            m_db,
            {
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): statements written over two lines
                "create table localidades (cia_codigo varchar(4), loc_codigo varchar(4), loc_descripcion varchar(40), "
                "div_codigo int, primary key (cia_codigo, loc_codigo))",
                "insert into localidades values ('01','01','Principal',1)",
                "insert into localidades values ('01','02','Santiago',1)",
                "insert into localidades values ('02','01','Norte',2)",
                "insert into localidades values ('02','07','sur',2)",
                "create table divisiones (div_codigo int primary key, div_descripcion varchar(40))",
                "insert into divisiones values (1,'Comercial')",
                "insert into divisiones values (2,'Industrial')",
                "create table notas (nota varchar(20), monto real, fecha date)",
            });
        // Its name heads each entry of the SQL trace, as sqlTraceFile expects.
        m_conn = new Connection(QStringLiteral("vizEziraruvav"));
        test::openSqlite(*m_conn, m_db);
    }

    void cleanup()
    {
        delete m_conn;
        m_conn = nullptr;
        delete m_base;
        m_base = nullptr;
    }

    void openPositionsOnFirstRowAndEofMeansEmpty()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select *", "  from localidades", " order by cia_codigo, loc_codigo"});
        QVERIFY(!ds.eof());
        QVERIFY(!ds.isEmpty());
        // Field names match in any case: LOC_DESCRIPCION finds the lower-case column.
        QCOMPARE(ds.fieldByName("LOC_DESCRIPCION").asString(), QString("Principal"));
        QCOMPARE(ds.recordCount(), 4);

        DataSet empty(QStringLiteral("qryEmpty"));
        openQuery(empty, {"select * from localidades where cia_codigo = '99'"});
        // On a query with no rows eof() is already true after open, so the loops over eof() in
        // this file run zero times on empty sets.
        QVERIFY(empty.eof());
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.recordCount(), 0);
    }

    void navigation()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select loc_codigo from localidades order by cia_codigo, loc_codigo"});
        QStringList seen;
        // recNo is zero-based, so the four rows are 0 to 3.
        while (!ds.eof()) {
            seen << ds.fieldByName("loc_codigo").asString();
            ds.next();
        }
        QCOMPARE(seen, (QStringList{"01", "02", "01", "07"}));
        // Past the end the last row stays current.
        QCOMPARE(ds.fieldByName("loc_codigo").asString(), QString("07"));
        // From past the end prior() lands on index 2, not 3: the past-the-end state adds no
        // position of its own.
        ds.prior();
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(!ds.eof());
        ds.first();
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), 0);
        // last() sets eof() on the last row, just as first() sets bof() on the first.
        ds.last();
        QCOMPARE(ds.recNo(), 3);
        QVERIFY(ds.eof());
    }

    void afterScrollRunsOnOpenWithRowsAndEveryMove()
    {
        QStringList events;
        DataSet ds(QStringLiteral("qry"));
        ds.addAfterOpen([&](DataSet &) { events << "open"; });
        ds.addAfterScroll([&](DataSet &d) { events << "scroll:" + d.fieldByName("loc_codigo").asString(); });
        openQuery(ds, {"select loc_codigo from localidades where cia_codigo = '01' order by loc_codigo"});
        ds.next();
        ds.next(); // past the end: still a move
        ds.first();
        // After-open runs before the first after-scroll; the second next() goes past the end and
        // logs "02" again because the last row stays current.
        QCOMPARE(events, (QStringList{"open", "scroll:01", "scroll:02", "scroll:02", "scroll:01"}));

        events.clear();
        ds.close();
        ds.setSql({"select loc_codigo from localidades where 1 = 0"});
        ds.open();
        QCOMPARE(events, QStringList{"open"}); // no rows: no after-scroll on open
        ds.first();
        // On an empty set the field reads as empty text inside the handler, hence the bare
        // "scroll:".
        QCOMPARE(events, (QStringList{"open", "scroll:"})); // a move on an empty set runs it
    }

    // The handler's exception escapes open(), yet the set is already active afterwards, so the
    // failure comes after the rows are opened.
    void handlerExceptionsPropagate()
    {
        DataSet ds(QStringLiteral("qry"));
        ds.addAfterScroll([](DataSet &) {
            throw Error(QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
        });
        ds.setConnection(m_conn);
        ds.setSql({"select * from localidades"});
        QVERIFY_THROWS_EXCEPTION(Error, ds.open());
        QVERIFY(ds.isActive());
    }

    // Field names and AND match in any case; values compare case-sensitively, so 'Sur' misses
    // 'sur', and a doubled quote stands for one quote inside the value.
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one term") << "CIA_CODIGO = '02'" << QStringList{"02/01", "02/07"};
        QTest::newRow("two terms") << "cia_codigo = '02' AND loc_codigo = '07'" << QStringList{"02/07"};
        QTest::newRow("and in lower case") << "cia_codigo = '01' and loc_codigo = '02'" << QStringList{"01/02"};
        QTest::newRow("case-sensitive value") << "loc_descripcion = 'Sur'" << QStringList{};
        QTest::newRow("no row") << "CIA_CODIGO = '99'" << QStringList{};
        QTest::newRow("quote in value") << "loc_descripcion = 'O''Neil'" << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        DataSet ds(QStringLiteral("qryLocalidades"));
        int scrolls = 0;
        QString lastScrolled = "none";
        ds.addAfterScroll([&](DataSet &d) {
            ++scrolls;
            lastScrolled = d.fieldByName("loc_codigo").asString();
        });
        openQuery(ds, {"select * from localidades order by cia_codigo, loc_codigo"});
        // Moves off the first row and resets the counter, so what follows counts only the scrolls
        // that the filter itself causes.
        ds.next();
        scrolls = 0;
        ds.setFilter(filter);
        ds.setFiltered(true);
        // Turning the filter on scrolls exactly once, to the first matching row: for "02/07" its
        // loc_codigo is mid(3) = "07". With no match after-scroll still runs and reads empty text,
        // so lastScrolled becomes an empty string instead of "none".
        QCOMPARE(scrolls, 1);
        QCOMPARE(lastScrolled, expected.isEmpty() ? QString() : expected.first().mid(3));
        QStringList seen;
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.fieldByName("cia_codigo").asString() + "/" + ds.fieldByName("loc_codigo").asString();
        QCOMPARE(seen, expected);
        // recordCount counts only the rows that pass the filter.
        QCOMPARE(ds.recordCount(), expected.size());

        // Changing the filter of a filtered set re-applies it at once.
        scrolls = 0;
        ds.setFilter(QStringLiteral("CIA_CODIGO = '01'"));
        QCOMPARE(scrolls, 1);
        QCOMPARE(lastScrolled, QString("01"));
        QCOMPARE(ds.recordCount(), 2);
        ds.setFiltered(false);
        // Turning the filter off gives back all four rows.
        QCOMPARE(ds.recordCount(), 4);
    }

    void filterErrors()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select * from localidades"});
        // Filtering is on first, so setFilter applies each text at once and raises there: only
        // known columns compared with quoted values and joined by AND are accepted.
        ds.setFiltered(true);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.setFilter(QStringLiteral("nocolumn = '1'")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.setFilter(QStringLiteral("cia_codigo = 01")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.setFilter(QStringLiteral("cia_codigo = '01' or cia_codigo = '02'")));
    }

    void emptySetReadsAsEmpty()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select nota, monto, fecha from notas"});
        // Reading fields of an empty set throws nothing: text is empty, numbers are 0, and a date
        // is null with an invalid variant.
        Field nota = ds.fieldByName("nota");
        QCOMPARE(nota.asString(), QString());
        QCOMPARE(ds.fieldByName("monto").asFloat(), 0.0);
        QCOMPARE(ds.fieldByName("monto").asInteger(), 0);
        QVERIFY(ds.fieldByName("fecha").isNull());
        QVERIFY(!ds.fieldByName("fecha").asVariant().isValid());
    }

    void missingColumnRaises()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select loc_codigo from localidades"});
        // A column missing from the select raises through both fieldByName and value; a set never
        // opened raises too.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.fieldByName("loc_descripcion"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.value(QStringLiteral("nada")));
        DataSet closed(QStringLiteral("closed"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, closed.fieldByName("loc_codigo"));
    }

    // Matches are exact and case-sensitive on the whole value, though the text "2" still finds the
    // integer 2. In cia, loc order the rows are 0 = 01/01, 1 = 01/02, 2 = 02/01, 3 = 02/07.
    void locate_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("row"); // -1: not found
        QTest::newRow("text") << "loc_descripcion" << QVariant("Santiago") << 1;
        QTest::newRow("case differs") << "loc_descripcion" << QVariant("santiago") << -1;
        QTest::newRow("prefix only") << "loc_descripcion" << QVariant("Santi") << -1;
        QTest::newRow("first match") << "loc_codigo" << QVariant("01") << 0;
        QTest::newRow("number as text") << "div_codigo" << QVariant("2") << 2;
        QTest::newRow("number") << "div_codigo" << QVariant(2) << 2;
    }

    void locate()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, row);
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select * from localidades order by cia_codigo, loc_codigo"});
        // Starting on the last row shows that locate searches from the first row: "01" finds row
        // 0, not row 2. Without a match the current row stays 3.
        ds.last();
        QCOMPARE(ds.locate(column, value), row >= 0);
        QCOMPARE(ds.recNo(), row >= 0 ? row : 3);
    }

    void parameters()
    {
        test::SqlCapture capture;
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds,
                  {"select loc_codigo", "  from localidades", " where cia_codigo = :cia",
                   "   and (div_codigo = :div or :cia = 'x')", "   and :monto > 1.5"},
                  {{"CIA", "02"}, {"div", 2}, {"monto", 2.25}});
        // Both rows of company 02 pass: division 2 matches and 2.25 > 1.5.
        QCOMPARE(ds.recordCount(), 2);
        // The SQL uses :cia twice, yet the trace lists three parameters: each name once, in order
        // of first appearance and in the case written in the SQL. The traced text equals
        // sqlText(), the lines as sent.
        const auto opens = capture.withAction("open");
        QCOMPARE(opens.size(), 1);
        QCOMPARE(opens[0].sql, ds.sqlText());
        QCOMPARE(opens[0].params.size(), 3);
        QCOMPARE(opens[0].params[0].first, QString("cia"));
        QCOMPARE(opens[0].params[0].second, QVariant("02"));

        // Changing the lines of an open query needs closing first.
        QVERIFY_THROWS_EXCEPTION(Error, ds.addSql(QStringLiteral("order by 1")));
        QVERIFY_THROWS_EXCEPTION(Error, ds.clearSql());

        // A parameter without a value is an error, not NULL.
        DataSet unbound(QStringLiteral("unbound"));
        unbound.setConnection(m_conn);
        unbound.setSql({"select * from localidades where cia_codigo = :cia_codigo"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, unbound.open());
        QVERIFY(!unbound.isActive());
    }

    void dateParametersAndValues()
    {
        // Dates are stored as julianday numbers; both rows fall on or before the cut-off, and
        // order by fecha puts 'b' first, so the checks read 2026-11-01.
        m_conn->execute(QStringLiteral("insert into notas values ('a', 10.5, julianday('2026-12-01'))"));
        m_conn->execute(QStringLiteral("insert into notas values ('b', 3, julianday('2026-11-01'))"));
        DataSet ds(QStringLiteral("qry"));
        // T-SQL subtracts datetime values only: a date column is converted,
        // the cut-off bound as a datetime.
        openQuery(ds,
                  {"select nota, fecha, :corte - convert(datetime, fecha) dias from notas where fecha <= :corte "
                   "order by fecha"},
                  {{"corte", QDate(2026, 12, 12).startOfDay()}});
        QCOMPARE(ds.fieldByName("fecha").asVariant(), QVariant(QDate(2026, 11, 1)));
        QCOMPARE(ds.fieldByName("fecha").asString(), QString("01/11/2026"));
        // From 1 November to 12 December is 30 days of November plus 11, so dias is 41, read as an
        // integer and shown without decimals.
        QCOMPARE(ds.fieldByName("dias").asInteger(), 41);
        QCOMPARE(ds.fieldByName("dias").asString(), QString("41"));
        DataSet refused(QStringLiteral("qry"));
        // With a plain date parameter and no convert the subtraction is refused instead of being
        // computed.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            openQuery(refused, {"select :corte - fecha dias from notas"}, {{"corte", QDate(2026, 12, 12)}}));
    }

    // A date-time is read as the database holds it, a day and a clock, on a
    // machine in any time zone: in one whose clocks skip midnight (Chile's
    // spring change) or 02:00-03:00 (New York's), such a value is still
    // valid, shows its clock, and finds its row again as a parameter.
    void dateTimesKeepTheirClockWhereTheLocalClockSkipsThem()
    {
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // Restores TZ as it was, unsetting it if it had no value, and calls tzset() so the C
        // library reads it again; the guard runs on every exit, QSKIP and failed checks included.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
            tzset();
        });
        qputenv("TZ", "America/Santiago");
        tzset();
        // In that zone the local clock skips midnight on 8 September 2024, so a valid local
        // midnight means TZ did not take effect and the test could show nothing.
        if (QDateTime(QDate(2024, 9, 8), QTime(0, 0)).isValid())
            QSKIP("la zona horaria no se puede cambiar aquí (TZ no rige la hora local)");
        m_conn->execute(QStringLiteral("create table visitas (n int, hora datetime)"));
        // Rows 1 and 2 hold julianday numbers and row 3 holds text; all three must read back with
        // the stored day and clock.
        m_conn->execute(QStringLiteral("insert into visitas values (1, julianday('2024-09-08 00:00:00')), "
                                       "(2, julianday('2024-09-08 00:30:00')), (3, '2024-09-08 00:45:00')"));
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select n, hora from visitas order by n"});
        // A value at midnight shows as its date alone; the others add the clock.
        const QStringList shown{"08/09/2024", "08/09/2024 00:30:00", "08/09/2024 00:45:00"};
        const QList<QTime> clocks{QTime(0, 0), QTime(0, 30), QTime(0, 45)};
        // The index and the current row advance together, one row per pass.
        for (int i = 0; i < 3; ++i, ds.next()) {
            QVERIFY2(ds.fieldByName("hora").asDateTime().isValid(), qPrintable(shown[i]));
            QCOMPARE(ds.fieldByName("hora").asDateTime().date(), QDate(2024, 9, 8));
            QCOMPARE(ds.fieldByName("hora").asDateTime().time(), clocks[i]);
            QCOMPARE(ds.fieldByName("hora").asString(), shown[i]);
            DataSet again(QStringLiteral("qry"));
            // Each value is bound back as a parameter; n < 3 leaves row 3 out, so rows 1 and 2
            // each find themselves once and row 3 counts 0.
            openQuery(again, {"select count(*) c from visitas where hora = :hora and n < 3"},
                      {{"hora", ds.fieldByName("hora").asVariant()}});
            QCOMPARE(again.fieldByName("c").asInteger(), i < 2 ? 1 : 0);
        }
    }

    // In the text form a whole float drops ".0", large and small values keep their digits with no
    // exponent, numeric text converts for asFloat, and null reads as empty text and 0.
    void fieldText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("integer") << "42"
                                 << "42" << 42.0;
        QTest::newRow("float") << "2.5"
                               << "2.5" << 2.5;
        QTest::newRow("whole float") << "3.0"
                                     << "3" << 3.0;
        QTest::newRow("large float") << "1234567890123.25"
                                     << "1234567890123.25" << 1234567890123.25;
        QTest::newRow("small float") << "0.000001"
                                     << "0.000001" << 0.000001;
        QTest::newRow("text number") << "'7.75'"
                                     << "7.75" << 7.75;
        QTest::newRow("null") << "null"
                              << "" << 0.0;
    }

    void fieldText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(double, number);
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select " + expression + " as v"});
        QCOMPARE(ds.fieldByName("v").asString(), text);
        QCOMPARE(ds.fieldByName("v").asFloat(), number);
    }

    void textThatIsNoNumberRefusesAsFloat()
    {
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select 'abc' as v"});
        // Text that is not a number raises instead of reading as 0.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.fieldByName("v").asFloat());
    }

    void editing()
    {
        test::SqlCapture capture;
        QStringList events;
        // A table data set: it gets a table name and no SQL, and open reads the rows of
        // divisiones.
        DataSet ds(QStringLiteral("tbl"), m_conn);
        ds.setTableName(QStringLiteral("divisiones"));
        ds.addOnNewRecord([&](DataSet &d) {
            events << "new";
            // On-new-record fills a default before the caller's values, so the inserted division 3
            // carries "(nueva)" until the edit sets "Servicios".
            d.setValue(QStringLiteral("div_descripcion"), QStringLiteral("(nueva)"));
        });
        ds.addAfterPost([&](DataSet &) { events << "post"; });
        ds.addBeforeDelete([&](DataSet &d) {
            events << "delete";
            if (d.fieldByName("div_codigo").asInteger() == 1)
                throw Error(QStringLiteral("No se puede eliminar."));
        });
        ds.open();

        ds.append();
        QCOMPARE(ds.state(), DataSet::State::Insert);
        ds.fieldByName("div_codigo").setAsInteger(3);
        ds.post();
        ds.edit();
        ds.fieldByName("div_descripcion").setAsString(QStringLiteral("Servicios"));
        ds.post();
        // A cancelled insert and a cancelled edit leave nothing behind.
        ds.insert();
        ds.fieldByName("div_codigo").setAsInteger(9);
        // No SQL for division 9 is sent: the capture below counts a single insert.
        ds.cancel();
        ds.first();
        ds.edit();
        ds.fieldByName("div_descripcion").setAsString(QStringLiteral("X"));
        ds.cancel();
        QCOMPARE(ds.fieldByName("div_descripcion").asString(), QString("Comercial"));
        // Moving posts a pending edit.
        ds.edit();
        ds.fieldByName("div_descripcion").setAsString(QStringLiteral("Comercial y Ventas"));
        ds.next();
        // After that post the state is Browse again, and the change counts as the second update
        // below.
        QCOMPARE(ds.state(), DataSet::State::Browse);
        // Before-delete can refuse.
        ds.first();
        QVERIFY_THROWS_EXCEPTION(Error, ds.deleteRecord());
        ds.next();
        // next() from division 1 reaches division 2, which is deleted, leaving 1 and 3.
        ds.deleteRecord();
        QCOMPARE(ds.recordCount(), 2);
        // Append's "new", its post, the edit's post, insert's "new" with no post after the cancel,
        // the post caused by next(), then two before-delete calls, the first one refused for
        // division 1.
        QCOMPARE(events, (QStringList{"new", "post", "post", "new", "post", "delete", "delete"}));

        DataSet check(QStringLiteral("check"));
        openQuery(check, {"select div_codigo, div_descripcion from divisiones order by div_codigo"});
        QStringList rows;
        for (; !check.eof(); check.next())
            rows << check.fieldByName("div_codigo").asString() + "=" + check.fieldByName("div_descripcion").asString();
        QCOMPARE(rows, (QStringList{"1=Comercial y Ventas", "3=Servicios"}));
        // The refused delete and the cancelled insert and edit send no SQL.
        QCOMPARE(capture.withAction("insert").size(), 1);
        QCOMPARE(capture.withAction("update").size(), 2);
        QCOMPARE(capture.withAction("delete").size(), 1);
    }

    void editingAQueryWritesItsUpdateTable()
    {
        DataSet ds(QStringLiteral("qry"));
        // Only columns of localidades are written, keyed on the two listed columns;
        // div_descripcion comes from the join.
        ds.setUpdateTable(QStringLiteral("localidades"), {"cia_codigo", "loc_codigo"});
        openQuery(ds,
                  {"select l.*, d.div_descripcion from localidades l join divisiones d on d.div_codigo = l.div_codigo",
                   "order by l.cia_codigo, l.loc_codigo"});
        ds.edit();
        ds.setValue(QStringLiteral("loc_descripcion"), QStringLiteral("Central"));
        ds.setValue(QStringLiteral("div_descripcion"), QStringLiteral("no es de la tabla"));
        ds.post();
        DataSet check(QStringLiteral("check"));
        openQuery(check, {"select loc_descripcion from localidades where cia_codigo = '01' and loc_codigo = '01'"});
        QCOMPARE(check.fieldByName("loc_descripcion").asString(), QString("Central"));
        // The joined column keeps the value set here in the buffer although no table receives it.
        QCOMPARE(ds.fieldByName("div_descripcion").asString(), QString("no es de la tabla"));

        // A row that vanished meanwhile is reported, not silently skipped.
        m_conn->execute(QStringLiteral("delete from localidades where cia_codigo = '01' and loc_codigo = '02'"));
        // The deleted row is still among the buffered rows, so next() reaches it, and post() finds
        // no row to update and raises.
        ds.next();
        ds.edit();
        ds.setValue(QStringLiteral("loc_descripcion"), QStringLiteral("Otra"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
    }

    // An update or a deletion writes a row only as it was read: a row that
    // another user changed meanwhile is neither overwritten nor deleted, the
    // edit is abandoned and the rows are read again.
    void optimisticConcurrency()
    {
        m_conn->execute(QStringLiteral("create table montos (id int primary key, nombre varchar(20), monto real, "
                                       "creado varchar(10) default 'base')"));
        m_conn->execute(QStringLiteral("insert into montos (id, nombre, monto) values (1, 'uno', 1234567.89), "
                                       "(2, 'dos', 0.3), (3, 'tres', 10)"));
        DataSet ds(QStringLiteral("tbl"), m_conn);
        ds.setTableName(QStringLiteral("montos"));
        ds.open();
        // Reads the row as stored, joined by SQLite into "name/amount"; an absent row gives empty
        // text.
        auto stored = [this](int id) {
            DataSet check(QStringLiteral("check"));
            openQuery(check, {QStringLiteral("select nombre || '/' || monto from montos where id = %1").arg(id)});
            return check.isEmpty() ? QString() : check.value(0).toString();
        };

        // Another user changes row 1's amount; our change of its name is refused.
        m_conn->execute(QStringLiteral("update montos set monto = 5 where id = 1"));
        QVERIFY(ds.locate(QStringLiteral("id"), 1));
        ds.edit();
        ds.setValue(QStringLiteral("nombre"), QStringLiteral("UNO"));
        // The stored amount 5 no longer matches the 1234567.89 read earlier, so the post is
        // refused and nothing is written.
        QVERIFY_THROWS_EXCEPTION(ConcurrencyError, ds.post());
        QCOMPARE(stored(1), QStringLiteral("uno/5.0"));
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 1); // reread, on the same row
        QCOMPARE(ds.value(QStringLiteral("monto")).toDouble(), 5.0);
        // Now that it shows what is stored, the change goes through.
        ds.edit();
        ds.setValue(QStringLiteral("nombre"), QStringLiteral("UNO"));
        ds.post();
        QCOMPARE(stored(1), QStringLiteral("UNO/5.0"));

        // Amounts read back compare equal to what is stored (no false conflict).
        QVERIFY(ds.locate(QStringLiteral("id"), 2));
        ds.edit();
        // 0.1 + 0.2 is not exactly 0.3 as a double; the next edit on row 2 still matches the
        // stored amount, so a value written here compares equal when read back.
        ds.setValue(QStringLiteral("monto"), 0.1 + 0.2);
        ds.post();
        ds.edit();
        ds.setValue(QStringLiteral("nombre"), QStringLiteral("DOS"));
        ds.post();
        QCOMPARE(stored(2), QStringLiteral("DOS/0.3"));

        // A row deleted by another user cannot be saved; one changed cannot be deleted.
        m_conn->execute(QStringLiteral("update montos set nombre = 'otro' where id = 3"));
        QVERIFY(ds.locate(QStringLiteral("id"), 3));
        // Row 3's name changed outside, so the deletion is refused, the row stays, and the count
        // is still 3.
        QVERIFY_THROWS_EXCEPTION(ConcurrencyError, ds.deleteRecord());
        QCOMPARE(stored(3), QStringLiteral("otro/10.0"));
        QCOMPARE(ds.recordCount(), 3);

        // A row inserted here (the database filled `creado`) is found by its key.
        ds.append();
        ds.setValue(QStringLiteral("id"), 4);
        ds.setValue(QStringLiteral("monto"), 1.5);
        ds.post();
        ds.edit();
        ds.setValue(QStringLiteral("nombre"), QStringLiteral("cuatro"));
        ds.post();
        QCOMPARE(stored(4), QStringLiteral("cuatro/1.5"));
    }

    void lookupField()
    {
        DataSet divisiones(QStringLiteral("divisiones"));
        openQuery(divisiones, {"select * from divisiones"});
        DataSet ds(QStringLiteral("tbl"), m_conn);
        ds.setTableName(QStringLiteral("localidades"));
        // division is computed by matching this row's div_codigo against div_codigo in the
        // divisiones set and showing that row's div_descripcion.
        ds.addLookupField(QStringLiteral("division"), QStringLiteral("div_codigo"), &divisiones,
                          QStringLiteral("div_codigo"), QStringLiteral("div_descripcion"));
        ds.open();
        QVERIFY(ds.locate(QStringLiteral("loc_descripcion"), QStringLiteral("Norte")));
        QCOMPARE(ds.fieldByName("division").asString(), QString("Industrial"));
        // Choosing a lookup value stores its key.
        ds.edit();
        ds.fieldByName("division").setAsString(QStringLiteral("Comercial"));
        // "Comercial" is division 1 in divisiones, so 1 is stored.
        QCOMPARE(ds.fieldByName("div_codigo").asInteger(), 1);
        ds.post();
        QCOMPARE(ds.fieldByName("division").asString(), QString("Comercial"));
    }

    void masterDetail()
    {
        DataSet master(QStringLiteral("master"));
        openQuery(master, {"select * from divisiones order by div_codigo"});
        DataSet detail(QStringLiteral("detail"), m_conn);
        detail.setTableName(QStringLiteral("localidades"));
        // The detail reads only localidades whose div_codigo equals the master's current one:
        // division 1 has 01/01 and 01/02.
        detail.setMaster(&master, QStringLiteral("div_codigo"), QStringLiteral("div_codigo"));
        detail.open();
        QCOMPARE(detail.recordCount(), 2);
        QCOMPARE(detail.fieldByName("cia_codigo").asString(), QString("01"));
        // Moving the master reads the detail again, now division 2's rows 02/01 and 02/07.
        master.next();
        QCOMPARE(detail.recordCount(), 2);
        QCOMPARE(detail.fieldByName("cia_codigo").asString(), QString("02"));
        // A new detail row takes the master's key.
        detail.append();
        QCOMPARE(detail.fieldByName("div_codigo").asInteger(), 2);
        detail.setValue(QStringLiteral("cia_codigo"), QStringLiteral("02"));
        detail.setValue(QStringLiteral("loc_codigo"), QStringLiteral("09"));
        detail.post();
        // Moving away and back to division 2 reads the detail again, now with the posted 02/09 as
        // a third row.
        master.first();
        master.next();
        QCOMPARE(detail.recordCount(), 3);
    }

    void transactions()
    {
        // A second connection on the same file shares the physical connection.
        Connection puntoventa(QStringLiteral("puntoventa"));
        test::openSqlite(puntoventa, m_db);
        // inTransaction belongs to each Connection object: puntoventa stays outside the
        // transaction that m_conn begins.
        QVERIFY(!m_conn->inTransaction());
        m_conn->beginTrans();
        QVERIFY(m_conn->inTransaction());
        QVERIFY(!puntoventa.inTransaction());
        m_conn->execute(QStringLiteral("insert into divisiones values (5, 'Temporal')"));
        DataSet reader(QStringLiteral("reader"), &puntoventa);
        reader.setSql({"select count(*) n from divisiones"});
        reader.open();
        // The uncommitted insert already counts through the other connection, and the rollback
        // below removes it.
        QCOMPARE(reader.fieldByName("n").asInteger(), 3); // no lock between the two
        reader.close();
        m_conn->rollbackTrans();
        QVERIFY(!m_conn->inTransaction());
        reader.open();
        QCOMPARE(reader.fieldByName("n").asInteger(), 2);
        reader.close();

        m_conn->beginTrans();
        // A transaction cannot be nested, and a commit with none open raises too.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_conn->beginTrans());
        m_conn->execute(QStringLiteral("insert into divisiones values (6, 'Fija')"));
        m_conn->commitTrans();
        reader.open();
        QCOMPARE(reader.fieldByName("n").asInteger(), 3);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_conn->commitTrans());
    }

    void transactionEndedByTheEngine_data()
    {
        // Statements run before the transaction, the statement that fails
        // inside it (none: the commit itself fails).
        QTest::addColumn<QStringList>("preparar");
        QTest::addColumn<QString>("falla");
        // A page limit of 3 makes the 200000-byte blob insert fail; the trigger's raise(rollback)
        // aborts the transaction in the engine; with the deferred key, inserting a child without a
        // parent succeeds and only the commit fails.
        QTest::newRow("disk full") << QStringList{"create table relleno (x blob)", "pragma max_page_count = 3"}
                                   << QStringLiteral("insert into relleno values (randomblob(200000))");
        QTest::newRow("trigger rolls back")
            << QStringList{"create trigger anula before insert on notas when new.nota = 'x' "
                           "begin select raise(rollback, 'anulada'); end"}
            << QStringLiteral("insert into notas (nota) values ('x')");
        QTest::newRow("deferred constraint at commit")
            << QStringList{"pragma foreign_keys = on", "create table padre (id int primary key)",
                           "create table hijo (id int references padre (id) deferrable initially deferred)"}
            << QStringLiteral("insert into hijo values (5)");
    }

    void transactionEndedByTheEngine()
    {
        // Whatever ends a transaction against the program's will (SQLite
        // undoing it after an error, a commit that fails) leaves nothing of
        // it stored, no later write stored apart from it, and the next
        // transaction a real one.
        QFETCH(QStringList, preparar);
        QFETCH(QString, falla);
        for (const QString &sql : std::as_const(preparar))
            m_conn->execute(sql);
        // group_concat over no rows gives null, which reads as empty text, so an empty result
        // means no note is stored.
        auto notas = [&] {
            DataSet q(QStringLiteral("qryNotas"), m_conn);
            q.setSql({"select group_concat(nota, ',') as n from (select nota from notas order by rowid)"});
            q.open();
            return q.fieldByName("n").asString();
        };

        m_conn->beginTrans();
        m_conn->execute(QStringLiteral("insert into notas (nota) values ('antes')"));
        bool fallo = false;
        try {
            m_conn->execute(falla);
        } catch (const DatabaseError &) {
            fallo = true;
        }
        // Only when the statement itself failed; in the deferred-constraint row the insert
        // succeeds and only the commit fails.
        if (fallo) {
            // The transaction is over for SQLite, not yet for its owner: a
            // further write is refused instead of being stored on its own.
            QVERIFY(m_conn->inTransaction());
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                     m_conn->execute(QStringLiteral("insert into notas (nota) values ('despues')")));
        }
        try {
            m_conn->commitTrans();
            QFAIL("the commit must fail");
        } catch (const DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // Whether the statement or the commit failed, the owner's transaction is over and the
        // 'antes' row is gone.
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(notas(), QString());
        m_conn->rollbackTrans(); // nothing left to undo: not an error after a failure
        // An explicit rollback after the failed statement works too.
        m_conn->beginTrans();
        m_conn->execute(QStringLiteral("insert into notas (nota) values ('otra')"));
        try {
            // The same failing statement, its error ignored; in the deferred row it succeeds, and
            // the rollback undoes it.
            m_conn->execute(falla);
        } catch (const DatabaseError &) { }
        m_conn->rollbackTrans();
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(notas(), QString());

        // The next transaction is one: undone by a rollback, kept by a commit.
        m_conn->beginTrans();
        m_conn->execute(QStringLiteral("insert into notas (nota) values ('deshecha')"));
        m_conn->rollbackTrans();
        m_conn->beginTrans();
        m_conn->execute(QStringLiteral("insert into notas (nota) values ('guardada')"));
        m_conn->commitTrans();
        // Only 'guardada' remains, so the rolled-back and failed transactions stored nothing.
        QCOMPARE(notas(), QStringLiteral("guardada"));
    }

    void openQueryReadsOnAcrossARollback()
    {
        // Adds divisions 10 to 299, which is 290 rows, to the two from init: 292 in all.
        m_conn->execute(QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 299) "
                                       "insert into divisiones select i, 'D' || i from n"));
        DataSet ds(QStringLiteral("qry"));
        openQuery(ds, {"select * from divisiones order by div_codigo"});
        m_conn->beginTrans();
        m_conn->execute(QStringLiteral("delete from divisiones"));
        m_conn->rollbackTrans();
        // Counting the open query's rows after the delete was rolled back still gives all 292.
        QCOMPARE(ds.recordCount(), 292);
    }

    void uniDirectionalStreams()
    {
        DataSet ds(QStringLiteral("qry"));
        // Set before open; the set then reads forward only, so prior() and recordCount() raise.
        ds.setUniDirectional(true);
        openQuery(ds, {"select loc_codigo from localidades order by cia_codigo, loc_codigo"});
        QStringList seen;
        for (; !ds.eof(); ds.next())
            seen << ds.fieldByName("loc_codigo").asString();
        QCOMPARE(seen, (QStringList{"01", "02", "01", "07"}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.prior());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.recordCount());
    }

    void sqlTraceFile()
    {
        const QString log = m_base->path(QStringLiteral("sql.log"));
        SqlLog::setFile(log);
        DataSet ds(QStringLiteral("qry"));
        // Each entry holds a heading with the connection name and action, the SQL lines as given,
        // then one line per parameter with its value and type; text is quoted as is, so 'O'B'
        // keeps its single inner quote.
        openQuery(ds, {"select *", "  from notas", " where fecha <= :corte", "   and nota = :nota"},
                  {{"corte", QDate(2026, 12, 12)}, {"nota", "O'B"}});
        m_conn->execute(QStringLiteral("delete from notas where monto > :m"), {{"m", 1.5}});
        // Set to an empty name before the file is read back.
        SqlLog::setFile(QString());
        QFile f(log);
        // Text: the trace has Windows line ends there.
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(
                     "-- [vizEziraruvav] open\nselect *\n  from notas\n where fecha <= :corte\n   and nota = :nota\n"
                     "-- :corte = 2026-12-12 (date)\n-- :nota = 'O'B' (text)\n"),
                 qPrintable(text));
        QVERIFY2(text.contains("-- [vizEziraruvav] exec\ndelete from notas where monto > :m\n-- :m = 1.5 (float)\n"),
                 qPrintable(text));
    }

    void sqlTraceKeepsValuesOnOneLine()
    {
        // A typed value with a line break, a tab or a backslash cannot add
        // lines to the trace or pass for one.
        const QString log = m_base->path(QStringLiteral("sql.log"));
        SqlLog::setFile(log);
        m_conn->execute(QStringLiteral("delete from notas where nota = :nota"),
                        {{"nota", QStringLiteral("uno\n-- :falso = 1 (integer)\r\tdos\\n\x01")}});
        SqlLog::setFile(QString());
        QFile f(log);
        // Text: the trace has Windows line ends there.
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text,
                 QStringLiteral("-- [vizEziraruvav] exec\ndelete from notas where nota = :nota\n"
                                "-- :nota = 'uno\\n-- :falso = 1 (integer)\\r\\tdos\\\\n\\u0001' (text)\n\n"));
    }

    void sqlErrorsCarryTheEngineMessage()
    {
        DataSet ds(QStringLiteral("qry"));
        ds.setConnection(m_conn);
        ds.setSql({"select * from no_such_table"});
        try {
            ds.open();
            QFAIL("no error");
        } catch (const DatabaseError &e) {
            // The engine's message, naming the missing table, reaches the DatabaseError, and the
            // failed open leaves the set inactive.
            QVERIFY2(e.message().contains("no_such_table"), qPrintable(e.message()));
        }
        QVERIFY(!ds.isActive());
        Connection closed(QStringLiteral("closed"));
        // A Connection never opened raises on execute.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, closed.execute(QStringLiteral("select 1")));
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
