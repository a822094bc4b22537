// The current inventory across companies: costs per cost method, ITBIS and
// exchange rate (direct, inverse-only, same currency), the rate's text never
// reaching the statement, the composed statement and the rows listed.

#include "../aging/sheetreader.h"
#include "common/session.h"
#include "data/dataset.h"
#include "inventoryfixture.h"
#include "testutil/testutil.h"

#include "common/fechas.h"
#include "common/ui/radiogroup.h"
#include "reports/budgets/urepinventarioactualmulticompanias.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

using namespace inventory_fixture;
using rbi::TFRepInventarioActualMultiCompanias;

namespace {

// Drives the current-inventory window inside the test process through the inventory fixture, whose
// Environment records every SQL statement, every message and every document opened. Each test
// opens a fresh window with open(), sets fields or session values, clicks btnImprimir, and then
// compares the lines of the last statement over viewarticulos_almacen, the rows left in
// qryReporte, or the written sheet. init starts each test in the environment and cleanup deletes
// the window. The expectations rest on the fixture's rates (USD 60 direct, CAD only as an inverse
// of 0.025) and on its items, such as A1 in W1 with 10 units. The whole case is skipped when
// Python is not available.
const QString kArchivo = QStringLiteral("Reporte de stock.xlsx");

// One report row; a null location description is kept as the text <null>, so rowsListed can tell a
// warehouse with no location from one with an empty name.
struct Fila {
    QString cia, alm, art, loc;
    double existencia, unitario, total;
};

// Rewinds first so that the whole result is read wherever the cursor stood; the cursor is left at
// eof afterwards.
QList<Fila> filas(rbi::data::DataSet &q)
{
    QList<Fila> out;
    for (rbi::test::toFirstRow(q); !q.eof(); q.next())
        out << Fila{q.value(QStringLiteral("cia_codigo")).toString(),
                    q.value(QStringLiteral("alm_codigo")).toString(),
                    q.value(QStringLiteral("art_codigo")).toString(),
                    q.value(QStringLiteral("loc_descripcion")).isNull()
                        ? QStringLiteral("<null>")
                        : q.value(QStringLiteral("loc_descripcion")).toString(),
                    q.value(QStringLiteral("ara_existencia")).toDouble(),
                    q.value(QStringLiteral("costo_unitario")).toDouble(),
                    q.value(QStringLiteral("costo_total")).toDouble()};
    return out;
}

} // namespace

class TestInventarioActual : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    void init() { m_env->startTest(); }
    // m_window is a QPointer, so it is null if the window was already destroyed or never opened,
    // and the delete then does nothing.
    void cleanup() { delete m_window; }

    void costs_data();
    void costs();
    void typedRate_data();
    void typedRate();
    void rateKeepsItsPrecision_data();
    void rateKeepsItsPrecision();
    void sharedRateHelpers();
    void composedStatement();
    void rowsListed();
    void unknownCurrency();
    void unknownCompany();
    void limpiar();
    void sessionCompanyChange();

private:
    TFRepInventarioActualMultiCompanias *open();
    void checkFileNamesRate(const QString &moneda, const QString &tasa);
    std::unique_ptr<Environment> m_env;
    QPointer<TFRepInventarioActualMultiCompanias> m_window;
};

// Keeps the window in m_window so that cleanup deletes it after each test.
TFRepInventarioActualMultiCompanias *TestInventarioActual::open()
{
    m_window = new TFRepInventarioActualMultiCompanias;
    m_window->show();
    return m_window;
}

// The expected unit cost is the chosen cost divided by the shown rate, times 1.18 with ITBIS or 1
// without.
void TestInventarioActual::costs_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<bool>("itbis");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("tasaMostrada");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<double>("unitario");

    // A1 in W1: average 100, last 120, standard 90; 10 units.
    QTest::newRow("promedio, USD directa, con ITBIS")
        << "P" << true << "USD"
        << "60.00"
        << "(ara.ara_costo_promedio/60.00)*1.18 costo_unitario," << 100.0 / 60 * 1.18;
    // The last cost 120 divided by 60 with no ITBIS gives 2.0.
    QTest::newRow("último, USD directa, sin ITBIS") << "U" << false << "USD"
                                                    << "60.00"
                                                    << "(ara.ara_ultimo_costo/60.00)*1 costo_unitario," << 2.0;
    QTest::newRow("estándar, CAD inversa, con ITBIS")
        << "E" << true << "CAD"
        << "40.00"
        << "(ara.ara_costo_estandar/40.00)*1.18 costo_unitario," << 90.0 / 40 * 1.18;
    // The average 100 divided by the inverse rate 40 gives 2.5.
    QTest::newRow("promedio, CAD inversa, sin ITBIS") << "P" << false << "CAD"
                                                      << "40.00"
                                                      << "(ara.ara_costo_promedio/40.00)*1 costo_unitario," << 2.5;
    QTest::newRow("último, misma moneda, con ITBIS")
        << "U" << true << "DOP"
        << "1.00"
        << "(ara.ara_ultimo_costo/1.00)*1.18 costo_unitario," << 120 * 1.18;
    // An unknown method X falls back to the standard cost, and the same currency divides by 1.00:
    // 90.
    QTest::newRow("otro método: estándar, misma moneda") << "X" << false << "DOP"
                                                         << "1.00"
                                                         << "(ara.ara_costo_estandar/1.00)*1 costo_unitario," << 90.0;
}

void TestInventarioActual::costs()
{
    QFETCH(QString, metodo);
    QFETCH(bool, itbis);
    QFETCH(QString, moneda);
    QFETCH(QString, tasaMostrada);
    QFETCH(QString, linea);
    QFETCH(double, unitario);

    // The cost method is put in the session before the window opens.
    rbi::session().CostoUtilizado = metodo;
    open();
    m_window->findChild<QCheckBox *>(QStringLiteral("chkItbis"))->setChecked(itbis);
    // Statements are cleared so that the check below sees only what typing the currency ran.
    m_env->takeStatements();
    QVERIFY(type(m_window, QStringLiteral("editmon_codigo"), moneda));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), tasaMostrada);
    // The same currency is 1 without reading any rate.
    const QStringList rates = m_env->statementsOver(QStringLiteral("monedas_conversion"));
    // Only a foreign currency may read monedas_conversion; DOP must read nothing.
    QCOMPARE(rates.isEmpty(), moneda == QLatin1String("DOP"));

    click(m_window, QStringLiteral("btnImprimir"));
    // A successful print shows no message of any kind.
    QCOMPARE(m_env->messages.texts(), QStringList());
    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    QCOMPARE(lines.value(1), linea);

    const QList<Fila> rows = filas(m_window->qryReporte);
    QVERIFY(!rows.isEmpty());
    const Fila &a1 = rows.first();
    // Under the default order, A1 in W1 comes first, which is the item whose costs the rows above
    // assume.
    QCOMPARE(a1.alm + a1.art, QStringLiteral("W1A1"));
    QVERIFY2(qAbs(a1.unitario - unitario) < 1e-9, qPrintable(QString::number(a1.unitario, 'g', 17)));
    // The fixture holds 10 units of A1, so the total is ten times the unit cost.
    QVERIFY(qAbs(a1.total - 10 * unitario) < 1e-9);
    QVERIFY(QFile::exists(m_env->documents() + kArchivo));
}

// typed is the text put in the rate field, spliced is the divisor expected in the statement, and
// fieldAfter is what the field shows after printing. As the rows show, separators are dropped and
// trailing letters ignored, while zero, negative, empty, non-numeric, doubly dotted or
// statement-like text all become 1.00, with the field reset to 1.
void TestInventarioActual::typedRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("spliced");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("group separators") << "1,000.00"
                                      << "1000.00"
                                      << "1,000.00";
    // The number is read as 58 and written with two decimals, while the field keeps the text as
    // typed.
    QTest::newRow("trailing letters") << "58 x"
                                      << "58.00"
                                      << "58 x";
    QTest::newRow("more decimals") << "58.4567"
                                   << "58.4567"
                                   << "58.4567";
    QTest::newRow("zero") << "0"
                          << "1.00"
                          << "1";
    QTest::newRow("negative") << "-5"
                              << "1.00"
                              << "1";
    QTest::newRow("no number") << "abc"
                               << "1.00"
                               << "1";
    QTest::newRow("empty") << ""
                           << "1.00"
                           << "1";
    QTest::newRow("two points") << "1.2.3"
                                << "1.00"
                                << "1";
    QTest::newRow("statement text") << "1)*0 costo_unitario,1 x from companias --"
                                    << "1.00"
                                    << "1";
}

void TestInventarioActual::typedRate()
{
    QFETCH(QString, typed);
    QFETCH(QString, spliced);
    QFETCH(QString, fieldAfter);

    // ITBIS is turned off so that both cost lines end in *1 and only the divisor varies.
    open();
    m_window->findChild<QCheckBox *>(QStringLiteral("chkItbis"))->setChecked(false);
    m_window->findChild<QLineEdit *>(QStringLiteral("editmon_tasa"))->setText(typed);
    m_env->takeStatements();
    click(m_window, QStringLiteral("btnImprimir"));

    // Only errors are checked here; a reset of an invalid rate may still show other kinds of
    // message.
    QCOMPARE(m_env->messages.errors(), QStringList());
    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    QCOMPARE(lines.value(1), QStringLiteral("(ara.ara_costo_promedio/%1)*1 costo_unitario,").arg(spliced));
    QCOMPARE(lines.value(2),
             QStringLiteral("((ara.ara_existencia*ara.ara_costo_promedio)/%1)*1 costo_total,").arg(spliced));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), fieldAfter);
}

// The field shows two decimals, while the statement keeps the stored precision; 0.004 is shown as
// 0.00 but still used, unlike a typed zero, which becomes 1.00. CAD has only the opposite pair,
// 0.025, which is inverted to 40.
void TestInventarioActual::rateKeepsItsPrecision_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spliced");

    QTest::newRow("0.0176 shown as 0.02") << "EUR"
                                          << "0.02"
                                          << "0.0176";
    QTest::newRow("0.004 shown as 0.00, not replaced by 1") << "XAU"
                                                            << "0.00"
                                                            << "0.004";
    QTest::newRow("inverse of 0.025") << "CAD"
                                      << "40.00"
                                      << "40.00";
}

void TestInventarioActual::rateKeepsItsPrecision()
{
    QFETCH(QString, moneda);
    QFETCH(QString, shown);
    QFETCH(QString, spliced);

    open();
    QVERIFY(type(m_window, QStringLiteral("editmon_codigo"), moneda));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), shown);
    m_env->takeStatements();
    click(m_window, QStringLiteral("btnImprimir"));
    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    QCOMPARE(lines.value(1), QStringLiteral("(ara.ara_costo_promedio/%1)*1.18 costo_unitario,").arg(spliced));
    // For CAD the sheet is expected to read 40, and for the other currencies the spliced text.
    checkFileNamesRate(moneda, moneda == QLatin1String("CAD") ? QStringLiteral("40") : spliced);

    // The shown rate typed again by the user is the rate typed.
    auto *tasa = m_window->findChild<QLineEdit *>(QStringLiteral("editmon_tasa"));
    // The text is cleared and typed again key by key, as a user would, so the field now counts as
    // typed.
    tasa->clear();
    QTest::keyClicks(tasa, shown);
    click(m_window, QStringLiteral("btnImprimir"));
    // Typed 0.00 is not positive and falls to 1.00 like the zero row, while typed 0.02 now divides
    // as 0.02 rather than 0.0176.
    const QString typed = shown == QLatin1String("0.00") ? QStringLiteral("1.00") : shown;
    QCOMPARE(m_env->lastOver(QStringLiteral("viewarticulos_almacen")).value(1),
             QStringLiteral("(ara.ara_costo_promedio/%1)*1.18 costo_unitario,").arg(typed));
}

void TestInventarioActual::checkFileNamesRate(const QString &moneda, const QString &tasa)
{
    // The file says which rate and currency valued the stock.
    const aging_sheet::Sheet sheet = aging_sheet::read(m_env->documents() + kArchivo);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // The valuation line is read from row 2, column 0 of the sheet.
    const QString line = sheet.cell(2, 0).toString();
    QVERIFY2(line.startsWith(QStringLiteral("Valorizado en %1 a la tasa %2 por unidad de DOP").arg(moneda, tasa)),
             qPrintable(line));
}

void TestInventarioActual::sharedRateHelpers()
{
    // TasaCambio keeps its behaviour for its callers: the opposite pair's
    // earliest rate, as stored; TasaConversion inverts the one in force.
    QCOMPARE(rbi::TasaCambio(QStringLiteral("CAD"), QStringLiteral("DOP"), QString()), 0.02);
    QCOMPARE(rbi::TasaCambio(QStringLiteral("USD"), QStringLiteral("DOP"), QString()), 60.0);
    bool inverted = false;
    // inverted reports that the rate came from the opposite pair: 1/0.025 = 40.
    QCOMPARE(rbi::TasaConversion(QStringLiteral("CAD"), QStringLiteral("DOP"), QString(), &inverted), 40.0);
    QVERIFY(inverted);
    // A date picks the rate in force on that day, 50 here, instead of the undated 60.
    QCOMPARE(rbi::TasaConversion(QStringLiteral("USD"), QStringLiteral("DOP"), QStringLiteral("15/03/2020"), &inverted),
             50.0);
    QVERIFY(!inverted);
    // The code is compared without case or surrounding spaces, so "dop " equals DOP and gives 1
    // with no message.
    QCOMPARE(rbi::TasaConversion(QStringLiteral("dop "), QStringLiteral("DOP"), QString()), 1.0);
    QCOMPARE(m_env->messages.texts(), QStringList());
    // A pair with no rate either way returns 0 and shows the not-found message once.
    QCOMPARE(rbi::TasaConversion(QStringLiteral("EUR"), QStringLiteral("USD"), QString()), 0.0);
    QCOMPARE(m_env->messages.texts(),
             QStringList{QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique.")});
}

void TestInventarioActual::composedStatement()
{
    open();
    // Codes set without their lookups (the fixture has no master tables for them).
    const auto set = [this](const char *field, const QString &value) {
        m_window->findChild<QLineEdit *>(QString::fromLatin1(field))->setText(value);
    };
    set("editcia_codigo", QStringLiteral("01"));
    set("editalm_codigo", QStringLiteral("W1"));
    set("edittpi_codigo", QStringLiteral("01"));
    set("editart_codigo", QStringLiteral("A1"));
    set("editarticulo", QStringLiteral("IGNORADA"));
    set("editlin_codigo", QStringLiteral("L"));
    set("editsbl_codigo", QStringLiteral("S"));
    set("editmar_codigo", QStringLiteral("M"));
    // Index 2 of rgOrden orders by company and warehouse description, then item reference.
    m_window->findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgOrden"))->setItemIndex(2);
    click(m_window, QStringLiteral("btnImprimir"));

    const QStringList expected{
        "select ara.*,",
        "(ara.ara_costo_promedio/1.00)*1.18 costo_unitario,",
        "((ara.ara_existencia*ara.ara_costo_promedio)/1.00)*1.18 costo_total,",
        "(select max(loc.loc_descripcion)",
        "from localidades loc inner join almacen_localidad alo on",
        "loc.cia_codigo = alo.cia_codigo and loc.loc_codigo = alo.loc_codigo",
        "where ara.cia_codigo = alo.cia_codigo and ara.alm_codigo = alo.alm_codigo",
        ") loc_descripcion",
        "from viewarticulos_almacen ara",
        " where ara.art_estado = 'A'",
        "and ara.cia_codigo = '01'",
        " and ara.alm_codigo = 'W1'",
        " and ara.tpi_codigo = '01'",
        " and ara.art_codigo = 'A1'",
        "   and ara.ara_existencia > 0",
        " and ara.lin_codigo = 'L'",
        " and ara.sbl_codigo = 'S'",
        " and ara.mar_codigo = 'M'",
        "order by ara.cia_descripcion,ara.alm_descripcion,",
        "ara.art_referencia",
    };
    QCOMPARE(m_env->lastOver(QStringLiteral("viewarticulos_almacen")), expected);
    // Only A1 in W1 of company 01 passes every filter.
    QCOMPARE(filas(m_window->qryReporte).size(), 1);

    // Quotes typed in any code are doubled; the description filters only
    // without an item code. (A company code must name a company: one that
    // does not is refused before any statement.)
    set("editalm_codigo", QStringLiteral("W'1"));
    set("editart_codigo", QString());
    set("editarticulo", QStringLiteral("O'NEIL"));
    set("editmar_codigo", QStringLiteral("M' or '1'='1"));
    click(m_window, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.errors(), QStringList());
    const QStringList lines = m_env->lastOver(QStringLiteral("viewarticulos_almacen"));
    QVERIFY(lines.contains(QStringLiteral("and ara.cia_codigo = '01'")));
    QVERIFY(lines.contains(QStringLiteral(" and ara.alm_codigo = 'W''1'")));
    QVERIFY(lines.contains(QStringLiteral(" and upper(ara.art_descripcion) like '%O''NEIL%'")));
    // Every quote is doubled, so the typed text becomes part of one literal.
    QVERIFY(lines.contains(QStringLiteral(" and ara.mar_codigo = 'M'' or ''1''=''1'")));
    // No row matches the quoted codes, yet the print still goes on.
    QCOMPARE(filas(m_window->qryReporte).size(), 0);
    // An empty result still writes the file.
    QVERIFY(QFile::exists(m_env->documents() + kArchivo));
}

void TestInventarioActual::rowsListed()
{
    open();
    m_window->findChild<rbi::ui::RadioGroup *>(QStringLiteral("rgOrden"))->setItemIndex(1);
    click(m_window, QStringLiteral("btnImprimir"));
    // Each row is joined into one string so that the order and the content are compared together.
    QStringList listed;
    for (const Fila &f : filas(m_window->qryReporte))
        listed << QStringList{f.cia, f.alm, f.art, f.loc, QString::number(f.existencia)}.join(QLatin1Char(' '));
    // Every company, by company name then warehouse name; a warehouse of two
    // locations shows the greatest name, one of none shows nothing.
    QCOMPARE(
        listed,
        (QStringList{"01 W1 A1 Santo Domingo 10", "01 W3 A2 <null> 4", "01 W2 A1 Santiago 5", "02 W1 B1 La Romana 3"}));
    // The print opens exactly one document, the written sheet.
    QCOMPARE(m_env->opened, QStringList{m_env->documents() + kArchivo});
}

void TestInventarioActual::unknownCurrency()
{
    open();
    QVERIFY(type(m_window, QStringLiteral("editmon_codigo"), QStringLiteral("USD")));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("60.00"));
    // The result of type is not checked; only the message and the unchanged rate matter.
    type(m_window, QStringLiteral("editmon_codigo"), QStringLiteral("Z'Z"));
    QCOMPARE(m_env->messages.texts(), QStringList{QStringLiteral("Esta moneda no existe.")});
    // An unknown code leaves the earlier rate, 60.00, in the field.
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("60.00"));
    // The lookup of the code also doubles the quote.
    QVERIFY(m_env->lastOver(QStringLiteral("from monedas")).contains(QStringLiteral(" where mon_codigo = 'Z''Z'")));
}

void TestInventarioActual::unknownCompany()
{
    // A company that does not exist gives no empty sheet: refused on leaving
    // the field and, when it was never left, by "Imprimir" before any statement.
    open();
    // type reports failure because the field refuses to be left with a company that does not
    // exist.
    QVERIFY(!type(m_window, QStringLiteral("editcia_codigo"), QStringLiteral("77")));
    QCOMPARE(m_env->messages.errors(), QStringList{QStringLiteral("Compañía no encontrada.")});
    m_env->messages.clear();
    // setText fills the field without leaving it, so the check on leaving does not run and the
    // print must refuse it itself.
    m_window->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"))->setText(QStringLiteral("77"));
    click(m_window, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.errors(), QStringList{QStringLiteral("Compañía no encontrada.")});
    // No report statement runs and no document is opened.
    QVERIFY(m_env->statementsOver(QStringLiteral("viewarticulos_almacen")).isEmpty());
    QVERIFY(m_env->opened.isEmpty());
}

void TestInventarioActual::limpiar()
{
    open();
    // A freshly opened window has no inventory type; "Limpiar" puts the session's.
    QCOMPARE(text(m_window, QStringLiteral("edittpi_codigo")), QString());
    QCOMPARE(text(m_window, QStringLiteral("editmon_codigo")), QStringLiteral("DOP"));
    type(m_window, QStringLiteral("editmon_codigo"), QStringLiteral("USD"));
    // The company is set without its lookup; Limpiar must still clear it.
    m_window->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"))->setText(QStringLiteral("02"));
    click(m_window, QStringLiteral("btnLimpiar"));
    QCOMPARE(text(m_window, QStringLiteral("editcia_codigo")), QString());
    QCOMPARE(text(m_window, QStringLiteral("editmon_codigo")), QStringLiteral("DOP"));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("1.00"));
    QCOMPARE(text(m_window, QStringLiteral("edittpi_codigo")), QStringLiteral("01"));
    // Limpiar also fills the description of the session's inventory type.
    QCOMPARE(text(m_window, QStringLiteral("edittipoinventario")), QStringLiteral("Mercancía"));
}

void TestInventarioActual::sessionCompanyChange()
{
    open();
    QVERIFY(type(m_window, QStringLiteral("editmon_codigo"), QStringLiteral("CAD")));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("40.00"));
    // A company that keeps its books in dollars: CAD has no rate against USD.
    rbi::session().MonedaCompania = QStringLiteral("USD");
    // sessionChanged reads the rate again against the new company currency; CAD stays chosen, but
    // with no pair against USD the rate becomes 0.00 and the not-found message is shown.
    m_window->sessionChanged();
    QCOMPARE(text(m_window, QStringLiteral("editmon_codigo")), QStringLiteral("CAD"));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("0.00"));
    QCOMPARE(m_env->messages.texts(),
             QStringList{QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique.")});
    // Back to pesos with the company's own currency chosen: it follows.
    QVERIFY(type(m_window, QStringLiteral("editmon_codigo"), QStringLiteral("USD")));
    // Choosing the company's own currency gives 1.00.
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("1.00"));
    rbi::session().MonedaCompania = QStringLiteral("DOP");
    m_window->sessionChanged();
    // A currency that equalled the company's follows it when the session currency changes, so the
    // field turns to DOP at 1.00.
    QCOMPARE(text(m_window, QStringLiteral("editmon_codigo")), QStringLiteral("DOP"));
    QCOMPARE(text(m_window, QStringLiteral("editmon_tasa")), QStringLiteral("1.00"));
}

QTEST_MAIN(TestInventarioActual)
#include "tst_inventarioactual.moc"
