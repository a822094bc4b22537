// The item model over a data set: what grids show, and editing through it.

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "testutil/testutil.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace rbi;
using namespace rbi::data;

// Checks that a DataSetModel follows its DataSet: it has no rows until the data set opens, takes
// its columns and headers from the given field list, and routes cell edits into the data set's
// Edit state and on to the table when posted. QAbstractItemModelTester watches every model signal
// throughout, so an inconsistent change notification fails the run.
class TestDataSetModel : public QObject {
    Q_OBJECT

private slots:
    void showsAndEdits()
    {
        test::TempBase base;
        const QString db = base.path(QStringLiteral("suite.db"));
        test::createDatabase(
            db,
            {
                "create table dias_habiles_mes (cia_codigo varchar(4), anio int, mes int, dias int, corte date, "
                "primary key (cia_codigo, anio, mes))",
                "insert into dias_habiles_mes values ('01', 2026, 1, 26, julianday('2026-01-31'))",
                "insert into dias_habiles_mes values ('01', 2026, 2, 24, julianday('2026-02-28'))",
            });
        Connection conn(QStringLiteral("vizEziraruvav"));
        test::openSqlite(conn, db);
        DataSet ds(QStringLiteral("tbl"), &conn);
        ds.setTableName(QStringLiteral("dias_habiles_mes"));
        // Columns follow this list rather than the table (cia_codigo and anio are left out), and a
        // true third value makes that column read-only, as the flags checks on columns 0 and 1
        // show.
        DataSetModel model(&ds, {{"mes", "Mes", true}, {"dias", "Días", false}, {"corte", "Corte", false}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        ds.open();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Días"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString("24"));
        // corte is stored as a julianday number but comes out as a day/month/year date.
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("31/01/2026"));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

        // Editing a cell edits the row; moving to another row posts it.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0, 1), 25));
        QCOMPARE(ds.state(), DataSet::State::Edit);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("25"));
        // Editing row 1 moves off row 0, which posts its 25; the explicit post below then saves
        // the 20 on row 1.
        QVERIFY(model.setData(model.index(1, 1), 20));
        ds.post();
        DataSet check(QStringLiteral("check"), &conn);
        check.setSql({"select sum(dias) total from dias_habiles_mes"});
        check.open();
        // 25 + 20 = 45 only if both edits reached the table.
        QCOMPARE(check.fieldByName("total").asInteger(), 45);

        // Inserting and cancelling keep the model in step.
        ds.append();
        // The appended row shows in the model before it is saved, and cancel takes it out again.
        QCOMPARE(model.rowCount(), 3);
        ds.cancel();
        QCOMPARE(model.rowCount(), 2);
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
