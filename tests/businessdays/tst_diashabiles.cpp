// The business-days window: only the days of a month are edited, each row is
// written when it is posted, and adding or deleting a month is refused.

#include "login/suiteprueba.h"

#include "common/udiashabilesmes.h"
#include "common/ui/datagrid.h"
#include "common/ui/gridclipboard.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"

#include <QLineEdit>
#include <QtTest>

using namespace rbi;

namespace {

// One INSERT with a row per month, days 20 + mes % 5, commas between rows and ';' after December:
// March 23, May 20, June 21.
QString doceMeses()
{
    QString sql = QStringLiteral("INSERT INTO dias_habiles_mes VALUES ");
    for (int mes = 1; mes <= 12; ++mes)
        sql += QStringLiteral("(%1, %2)%3").arg(mes).arg(20 + mes % 5).arg(mes < 12 ? "," : ";");
    return sql;
}

// WA_DeleteOnClose is off because the window lives on the stack; close() in
// navigatorBoundWhileActive must not delete it.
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
    void daysTypedAsAWholeNumber_data();
    void daysTypedAsAWholeNumber();
    void otherValuesRefusedBeforeStored();
    void pastedDaysFollowTheirMonth();
};

// The twelve months load with the cursor on month 1; only the days column is editable.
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
    // Both append and insert go through a member pointer; messages are cleared on each pass so
    // each gives exactly one refusal, and the data set stays in Browse with twelve rows.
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
    // moveTo counts from 0, so index 4 is month 5, where the cursor must still stand after the
    // refusal.
    dias->moveTo(4);
    guarded([&] { dias->deleteRecord(); });
    // One notice, no error box.
    QCOMPARE(suite.mensajes.texts(),
             QStringList{QStringLiteral("STOP!!! No se puede borrar ningun registro en esta pantalla.")});
    QCOMPARE(dias->recordCount(), 12);
    QCOMPARE(dias->value(QStringLiteral("mes")).toInt(), 5);
    QCOMPARE(suite.valor(QStringLiteral("select count(*) from dias_habiles_mes")), QStringLiteral("12"));
}

// setData only edits the row; March keeps 23 in the table until the cursor moves to row 3, which
// posts 19 and leaves the other months unchanged.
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

// The navigator follows the active window and is unbound, back to nullptr, when it closes.
void TestDiasHabiles::navigatorBoundWhileActive()
{
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    v.w.activate();
    QCOMPARE(navegador()->dataSet(), v.w.qrydias());
    v.w.close();
    QCOMPARE(navegador()->dataSet(), nullptr);
}

// Each month has its own limit: 31 for January, 29 for February, 30 for April; anything outside 0
// to the limit, or not a whole number, is refused.
void TestDiasHabiles::daysTypedAsAWholeNumber_data()
{
    // The month's row, what is typed into its days, what is stored (empty:
    // refused with a message, the old value kept).
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("ordinary") << 3 << "19"
                              << "19";
    QTest::newRow("zero") << 3 << "0"
                          << "0";
    QTest::newRow("whole month") << 1 << "31"
                                 << "31";
    QTest::newRow("february 29") << 2 << "29"
                                 << "29";
    QTest::newRow("february 30") << 2 << "30" << QString();
    QTest::newRow("april 31") << 4 << "31" << QString();
    QTest::newRow("32") << 1 << "32" << QString();
    QTest::newRow("negative") << 3 << "-1" << QString();
    QTest::newRow("fraction") << 3 << "1.5" << QString();
    QTest::newRow("text") << 3 << "veinte" << QString();
    QTest::newRow("empty") << 3 << "" << QString();
}

// The days cell is edited in a shown window through the real line editor, with Return to close it,
// as a user would type.
void TestDiasHabiles::daysTypedAsAWholeNumber()
{
    QFETCH(int, mes);
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    v.w.show();
    ui::DataGrid *grid = v.w.dbgrd1();
    const QString antes = suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = %1").arg(mes));
    const QModelIndex celda = grid->model()->index(mes - 1, 1);
    grid->setCurrentIndex(celda);
    grid->edit(celda);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), antes);
    editor->selectAll();
    if (tecleado.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, tecleado);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits a closing editor's data queued
    // post must succeed even for a refused value: the refusal arrives as a message and the stored
    // value stays.
    QVERIFY(guarded([&] { v.w.qrydias()->post(); }));

    const QString dias = suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = %1").arg(mes));
    // An empty guardado means refused: the old value kept and exactly one message naming the
    // allowed range.
    if (guardado.isEmpty()) {
        QCOMPARE(dias, antes);
        QCOMPARE(suite.mensajes.texts().size(), 1);
        QVERIFY(suite.mensajes.texts().constFirst().contains(QStringLiteral("número entero entre 0 y")));
    } else {
        QCOMPARE(dias, guardado);
        QVERIFY(suite.mensajes.texts().isEmpty());
    }
}

// setValue bypasses the editor, so the check at post raises an error instead; June's limit is 30,
// and after cancel the table keeps 21 (20 + 6 % 5).
void TestDiasHabiles::otherValuesRefusedBeforeStored()
{
    // A value that reaches the row without the editor is checked too.
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    data::DataSet *dias = v.w.qrydias();
    QVERIFY(dias->locate(QStringLiteral("mes"), 6));
    dias->edit();
    dias->setValue(QStringLiteral("dias"), QStringLiteral("treinta y dos"));
    QVERIFY(!guarded([&] { dias->post(); }));
    QCOMPARE(suite.mensajes.errors().size(), 1);
    QVERIFY(suite.mensajes.errors().constFirst().contains(QStringLiteral("entre 0 y 30")));
    dias->cancel();
    QCOMPARE(suite.valor(QStringLiteral("select dias from dias_habiles_mes where mes = 6")), QStringLiteral("21"));
}

// A column of days pasted from a spreadsheet: each value checked against
// its own month; one refused value refuses the column, naming its row.
void TestDiasHabiles::pastedDaysFollowTheirMonth()
{
    // Pasting 23, 30, 22 from January fails on February's 30, and the message names row 2 while
    // nothing is stored; pasting 23, 19, 22 stores January to March and leaves April at 24 (20 + 4
    // % 5).
    test::SuitePrueba suite(doceMeses());
    Ventana v;
    data::DataSet *dias = v.w.qrydias();
    ui::DataGrid *grid = v.w.dbgrd1();
    auto *portapapeles = grid->findChild<ui::GridClipboard *>();
    QVERIFY(portapapeles);
    const QString antes = suite.valor(QStringLiteral("select group_concat(dias) from dias_habiles_mes"));

    grid->setCurrentIndex(grid->model()->index(0, 1));
    QVERIFY(!portapapeles->paste(QStringLiteral("23\r\n30\r\n22\r\n")));
    QCOMPARE(suite.mensajes.texts().size(), 1);
    QVERIFY2(
        suite.mensajes.texts().constFirst().startsWith(QStringLiteral("No se pegó ningún valor: fila 2 (2), Días: ")),
        qPrintable(suite.mensajes.texts().constFirst()));
    QCOMPARE(suite.valor(QStringLiteral("select group_concat(dias) from dias_habiles_mes")), antes);

    QVERIFY(portapapeles->paste(QStringLiteral("23\r\n19\r\n22\r\n")));
    QCOMPARE(suite.valor(QStringLiteral("select group_concat(dias) from (select dias from dias_habiles_mes"
                                        " where mes <= 4 order by mes)")),
             QStringLiteral("23,19,22,24"));
    // After the paste the data set is back in Browse and no transaction is left open.
    QCOMPARE(dias->state(), data::DataSet::State::Browse);
    QVERIFY(!dm().vizEziraruvav.inTransaction());
}

QTEST_MAIN(TestDiasHabiles)
#include "tst_diashabiles.moc"
