// The business-days window: only the days of a month are edited, each row is
// written when it is posted, and adding or deleting a month is refused.

#include "login/suiteprueba.h"

#include "common/udiashabilesmes.h"
#include "common/ui/datagrid.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"

#include <QtTest>

using namespace rbi;

namespace {

QString doceMeses()
{
    QString sql = QStringLiteral("INSERT INTO dias_habiles_mes VALUES ");
    for (int mes = 1; mes <= 12; ++mes)
        sql += QStringLiteral("(%1, %2)%3").arg(mes).arg(20 + mes % 5).arg(mes < 12 ? "," : ";");
    return sql;
}

struct Ventana {
    Ventana() { w.setAttribute(Qt::WA_DeleteOnClose, false); }
    Tfdiashabilesmes w;
};

} // namespace

class TestDiasHabiles : public QObject {
    Q_OBJECT
private slots:
    void showsTheMonths();
    void insertRefused();
    void deleteRefused();
    void editWrittenWhenMovingOn();
    void navigatorBoundWhileActive();
};

void TestDiasHabiles::showsTheMonths()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    data::DataSet *dias = v.w.qrydias();
    QCOMPARE(dias->recordCount(), 12);
    QCOMPARE(dias->value(QStringLiteral("mes")).toInt(), 1);
    const QAbstractItemModel *modelo = v.w.dbgrd1()->model();
    QCOMPARE(modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mes"));
    QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Días"));
    QVERIFY(!(modelo->flags(modelo->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(modelo->flags(modelo->index(0, 1)) & Qt::ItemIsEditable);
}

void TestDiasHabiles::insertRefused()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    data::DataSet *dias = v.w.qrydias();
    for (auto anadir : {&data::DataSet::append, &data::DataSet::insert}) {
        suite.mensajes.clear();
        QVERIFY(guarded([&] { (dias->*anadir)(); }));
        QCOMPARE(suite.mensajes.texts(),
                 QStringList{QStringLiteral("STOP!!! No se puede adicionar ningun registro en esta pantalla.")});
        QCOMPARE(dias->state(), data::DataSet::State::Browse);
        QCOMPARE(dias->recordCount(), 12);
        QCOMPARE(v.w.dbgrd1()->model()->rowCount(), 12);
    }
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from dias_habiles_mes")), QStringLiteral("12"));
}

void TestDiasHabiles::deleteRefused()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    data::DataSet *dias = v.w.qrydias();
    dias->moveTo(4);
    guarded([&] { dias->deleteRecord(); });
    // One notice, no error box.
    QCOMPARE(suite.mensajes.texts(),
             QStringList{QStringLiteral("STOP!!! No se puede borrar ningun registro en esta pantalla.")});
    QCOMPARE(dias->recordCount(), 12);
    QCOMPARE(dias->value(QStringLiteral("mes")).toInt(), 5);
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from dias_habiles_mes")), QStringLiteral("12"));
}

void TestDiasHabiles::editWrittenWhenMovingOn()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    ui::DataGrid *grid = v.w.dbgrd1();
    QAbstractItemModel *modelo = grid->model();
    grid->setCurrentIndex(modelo->index(2, 1));
    QVERIFY(modelo->setData(modelo->index(2, 1), 19));
    QCOMPARE(suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = 3")), QStringLiteral("23"));

    grid->setCurrentIndex(modelo->index(3, 1));
    QCOMPARE(suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = 3")), QStringLiteral("19"));
    QCOMPARE(suite.valor(QStringLiteral("select sum(dias) from dias_habiles_mes where mes <> 3")),
             suite.valor(QStringLiteral("select sum(20 + mes % 5) from dias_habiles_mes where mes <> 3")));
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestDiasHabiles::navigatorBoundWhileActive()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    v.w.activate();
    QCOMPARE(navegador()->dataSet(), v.w.qrydias());
    v.w.close();
    QCOMPARE(navegador()->dataSet(), nullptr);
}

QTEST_MAIN(TestDiasHabiles)
#include "tst_diashabiles.moc"
