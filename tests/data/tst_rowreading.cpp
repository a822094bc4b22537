// Results read on a thread of their own: the bounded queue of row batches
// between the reading thread and the caller (order, errors in their place,
// early close, cancel, reading the rest into memory), and long SQLite
// results through it (the same rows, an engine error after the rows before
// it, a result dropped half-way, writes and a second result meanwhile, a
// sort larger than its memory).

#include "data/backgroundreader.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/progress.h"
#include "testutil/testutil.h"

#include <QtTest>
#include <atomic>

using namespace rbi;
using namespace rbi::data;

namespace {

// Batches of `size` rows holding 0, 1, 2... in their one column.
RowBatch numbers(int first, int size)
{
    RowBatch batch;
    for (int i = 0; i < size; ++i)
        batch.append(QVector<QVariant>{QVariant(first + i)});
    return batch;
}

class CancelAfter : public ProgressObserver {
public:
    explicit CancelAfter(int calls)
        : m_left(calls)
    { }
    bool progress(const QString &, qint64, qint64) override
    {
        ++calls;
        return --m_left > 0;
    }
    bool cancelled() const override { return m_left <= 0; }
    int calls = 0;

private:
    int m_left;
};

// Reads every row of the reader; the numbers in their first column.
QVector<int> readAll(BackgroundReader &reader)
{
    QVector<int> values;
    QVector<QVariant> row;
    while (reader.next(row))
        values.append(row.value(0).toInt());
    return values;
}

QVector<int> range(int first, int count)
{
    QVector<int> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i);
    return values;
}

} // namespace

class TestRowReading : public QObject {
    Q_OBJECT

    test::TempBase *m_base = nullptr;
    QString m_db;

private slots:
    void init()
    {
        m_base = new test::TempBase;
        m_db = m_base->path(QStringLiteral("suite.db"));
        // t: 10,000 numbered rows (i from 0), v = i; at i = 6000 a value
        // whose abs() overflows.
        // NOLINTBEGIN(bugprone-suspicious-missing-comma): a statement written over two lines
        test::createDatabase(m_db,
                             {"create table d (x int)", "insert into d values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)",
                              "create table t (i int primary key, v int, nombre varchar(20))",
                              "insert into t select a.x*1000 + b.x*100 + c.x*10 + e.x, a.x*1000 + b.x*100 + c.x*10 "
                              "+ e.x, 'fila' from d a, d b, d c, d e",
                              "update t set v = -9223372036854775807 - 1 where i = 6000"});
        // NOLINTEND(bugprone-suspicious-missing-comma)
    }

    void cleanup()
    {
        delete m_base;
        m_base = nullptr;
    }

    // --- the queue and its thread

    void rowsComeInOrderAcrossBatchesAndTheThreadEnds()
    {
        std::atomic<bool> returned{false};
        BackgroundReader reader(
            [&](RowBatchQueue &queue) {
                for (int b = 0; b < 10; ++b)
                    if (!queue.push(numbers(b * 7, 7)))
                        return;
                returned = true;
            },
            2);
        QCOMPARE(readAll(reader), range(0, 70));
        QVERIFY(returned);
        QVERIFY(!reader.isRunning());
        QVector<QVariant> row;
        QVERIFY(!reader.next(row)); // the end stays the end
    }

    void anErrorComesAfterTheRowsReadBeforeIt()
    {
        BackgroundReader reader(
            [](RowBatchQueue &queue) {
                queue.push(numbers(0, 5));
                queue.push(numbers(5, 5));
                throw DatabaseError(QStringLiteral("desbordamiento"));
            },
            1);
        QVector<int> values;
        QVector<QVariant> row;
        QString error;
        try {
            while (reader.next(row))
                values.append(row.value(0).toInt());
        } catch (const DatabaseError &e) {
            error = e.message();
        }
        QCOMPARE(values, range(0, 10));
        QCOMPARE(error, QStringLiteral("desbordamiento"));
        QVERIFY(!reader.next(row)); // raised once, then the end
    }

    // A caller that stops half-way leaves nothing running, and the reader
    // never got further ahead than the queue's room.
    void closingEarlyStopsAReaderWaitingForRoom()
    {
        std::atomic<int> pushed{0};
        std::atomic<bool> returned{false};
        {
            BackgroundReader reader(
                [&](RowBatchQueue &queue) {
                    for (int b = 0;; ++b) {
                        if (!queue.push(numbers(b * 10, 10)))
                            break;
                        ++pushed;
                    }
                    returned = true;
                },
                3);
            QVector<QVariant> row;
            for (int i = 0; i < 25; ++i)
                QVERIFY(reader.next(row));
            QCOMPARE(row.value(0).toInt(), 24);
            QTRY_VERIFY(pushed >= 5);
            QTest::qWait(50);
            QVERIFY2(pushed <= 3 + 3, qPrintable(QString::number(pushed))); // taken + queued
        }
        QVERIFY(returned);
    }

    // While it waits for rows the caller reports progress; a cancel stops
    // the reader (which sees the queue closed) and raises Cancelled.
    void cancelWhileWaitingStopsTheReader()
    {
        CancelAfter observer(3);
        const ProgressScope scope(&observer);
        std::atomic<bool> sawClosed{false};
        BackgroundReader reader(
            [&](RowBatchQueue &queue) {
                queue.push(numbers(0, 1));
                while (!queue.isClosed())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sawClosed = true;
            },
            2);
        QVector<QVariant> row;
        QVERIFY(reader.next(row));
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(Cancelled, reader.next(row));
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(observer.calls, 3);
        QVERIFY(sawClosed);
        QVERIFY(!reader.isRunning());
    }

    void readToEndTakesTheRestWithoutTheBound()
    {
        BackgroundReader reader(
            [](RowBatchQueue &queue) {
                for (int b = 0; b < 20; ++b)
                    queue.push(numbers(b * 3, 3));
            },
            1);
        QVector<QVariant> row;
        QVERIFY(reader.next(row));
        reader.readToEnd();
        QVERIFY(!reader.isRunning());
        QCOMPARE(readAll(reader), range(1, 59));
    }

    // --- long SQLite results

    void aLongResultReadsTheSameRows()
    {
        Connection conn(QStringLiteral("vizEziraruvav"));
        test::openSqlite(conn, m_db);
        DataSet ds(QStringLiteral("qry"));
        ds.setConnection(&conn);
        ds.setUniDirectional(true);
        ds.setSql({"select i, v, nombre from t where i <> 6000 order by i"});
        ds.open();
        ds.setColumnsRead({0, 2});
        int expected = 0;
        int rows = 0;
        for (; !ds.eof(); ds.next(), ++rows) {
            if (expected == 6000)
                ++expected;
            QCOMPARE(ds.fieldByName("i").asInteger(), expected);
            QCOMPARE(ds.fieldByName("nombre").asString(), QStringLiteral("fila"));
            if (rows > 0)
                QVERIFY(ds.fieldByName("v").isNull()); // a column no longer read
            ++expected;
        }
        QCOMPARE(rows, 9999);
    }

    void anEngineErrorComesAfterTheRowsBeforeIt()
    {
        Connection conn(QStringLiteral("vizEziraruvav"));
        test::openSqlite(conn, m_db);
        DataSet ds(QStringLiteral("qry"));
        ds.setConnection(&conn);
        ds.setUniDirectional(true);
        ds.setSql({"select i, abs(v) as a from t order by i"});
        ds.open();
        int rows = 0;
        QString error;
        try {
            for (; !ds.eof(); ds.next())
                QCOMPARE(ds.fieldByName("a").asInteger(), rows++);
        } catch (const DatabaseError &e) {
            error = e.message();
        }
        QCOMPARE(rows, 6000);
        QVERIFY2(!error.isEmpty(), "sin error");
        // The connection is free again.
        QCOMPARE(conn.execute(QStringLiteral("update t set nombre = 'x' where i = 1"), {}), 1);
    }

    // A sort larger than SQLite's sort memory (2 MB) is done in runs on
    // disk, merged: the rows come out by the Spanish collation and, within
    // equal keys, in the order they were stored (the lines of one document
    // keep their order), the same in every run. SQLite's sorting helper
    // threads (PRAGMA threads) would break this: they share the runs out by
    // timing and merge them out of order, so the program leaves them off.
    void aLargeSortKeepsEqualKeysInTheOrderStored()
    {
        test::createDatabase(m_base->path(QStringLiteral("sort.db")),
                             {"create table d (x int)", "insert into d values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)",
                              "create table s (i int, clave varchar(10) collate nocase, relleno varchar(60))",
                              "insert into s select n, case n % 4 when 0 then 'Ñame' when 1 then 'nube' when 2 "
                              "then 'ÑAME' else 'Nuez' end, printf('%060d', n) from (select a.x*10000 + b.x*1000 "
                              "+ c.x*100 + e.x*10 + f.x as n from d a, d b, d c, d e, d f)"});
        const auto sorted = [this] {
            Connection conn(QStringLiteral("vizEziraruvav"));
            test::openSqlite(conn, m_base->path(QStringLiteral("sort.db")));
            DataSet ds(QStringLiteral("qry"));
            ds.setConnection(&conn);
            ds.setUniDirectional(true);
            ds.setSql({"select i, clave, relleno from s order by clave"});
            ds.open();
            QVector<int> order;
            for (; !ds.eof(); ds.next())
                order.append(int(ds.fieldByName("i").asInteger()));
            return order;
        };
        const QVector<int> order = sorted();
        QCOMPARE(order.size(), 100000);
        // nube < Nuez < Ñame = ÑAME (case aside, ñ after n).
        for (int k = 0; k < order.size(); ++k) {
            const int group = k / 25000;
            const int kind = order[k] % 4;
            QVERIFY2(group == 0       ? kind == 1
                         : group == 1 ? kind == 3
                                      : kind == 0 || kind == 2,
                     qPrintable(QString::number(k)));
            if (k % 25000 != 0)
                QVERIFY2(order[k] > order[k - 1], qPrintable(QString::number(k)));
        }
        QCOMPARE(sorted(), order);
    }

    void aResultDroppedHalfWayFreesTheDatabase()
    {
        Connection conn(QStringLiteral("vizEziraruvav"));
        test::openSqlite(conn, m_db);
        for (int run = 0; run < 3; ++run) {
            DataSet ds(QStringLiteral("qry"));
            ds.setConnection(&conn);
            ds.setUniDirectional(true);
            ds.setSql({"select i from t order by i"});
            ds.open();
            for (int i = 0; i < 1500 + run * 700; ++i)
                ds.next();
            ds.close();
            conn.beginTrans();
            QCOMPARE(conn.execute(QStringLiteral("update t set nombre = 'y' where i < 10"), {}), 10);
            conn.commitTrans();
        }
    }

    // Two connections on one file share SQLite's connection: a second
    // result read meanwhile, and a write meanwhile, which leaves the first
    // result as it was when it was opened.
    void otherWorkWhileAResultIsRead()
    {
        Connection first(QStringLiteral("vizEziraruvav"));
        Connection second(QStringLiteral("vizEzira"));
        test::openSqlite(first, m_db);
        test::openSqlite(second, m_db);
        DataSet a(QStringLiteral("qryA"));
        a.setConnection(&first);
        a.setUniDirectional(true);
        a.setSql({"select i from t order by i"});
        a.open();
        for (int i = 0; i < 2000; ++i)
            a.next();
        DataSet b(QStringLiteral("qryB"));
        b.setConnection(&second);
        b.setUniDirectional(true);
        b.setSql({"select i from t order by i desc"});
        b.open();
        int expectedB = 9999;
        for (int i = 0; i < 3000; ++i, b.next(), --expectedB)
            QCOMPARE(b.fieldByName("i").asInteger(), expectedB);
        b.close();
        QCOMPARE(second.execute(QStringLiteral("delete from t where i >= 5000"), {}), 5000);
        int expectedA = 2000;
        for (; !a.eof(); a.next(), ++expectedA)
            QCOMPARE(a.fieldByName("i").asInteger(), expectedA);
        QCOMPARE(expectedA, 10000);
    }
};

QTEST_MAIN(TestRowReading)
#include "tst_rowreading.moc"
