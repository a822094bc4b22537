// Collections aging: the buckets of the receipts of a date range, the lookup
// chain's keys, the spreadsheet shapes and the band report with its shares.

#include "data/dataset.h"
#include "output/outputservices.h"
#include "receivablesfixture.h"
#include "testutil/testutil.h"

#include "aging/sheetreader.h"

#include "common/ui/lookupcombo.h"
#include "output/band/bandreport.h"
#include "reports/receivables/urepantiguedaddeloscobros.h"

#include <QCheckBox>
#include <QFile>
#include <QtTest>
#include <memory>

using namespace receivables_fixture;
using rbi::TFRepAntiguedaddeloscobros;

// Drives the collections-aging window against the fixture. One environment serves the whole case
// and each test gets a fresh window. Each test fills dates and mode through the window's fields,
// presses btnImprimir, and then reads qryDatos, the written spreadsheet, the captured SQL or the
// printed band report.
class TestAntiguedadCobros : public QObject {
    Q_OBJECT

private:
    // Built once in initTestCase and kept across tests. What it records is cleared per test
    // through startTest in init.
    std::unique_ptr<Environment> env;
    std::unique_ptr<TFRepAntiguedaddeloscobros> w;

    // Types both ends of June 2026, each through type() so its exit handler runs. Item 1 of rgtipo
    // gives the detailed report and 0 the summary, as the file names checked below show. excel
    // chooses the spreadsheet over the band report.
    void junio(bool excel, int tipo)
    {
        type(w.get(), QStringLiteral("editcxc_fechad"), QStringLiteral("01/06/2026"));
        type(w.get(), QStringLiteral("editcxc_fechah"), QStringLiteral("30/06/2026"));
        w->cbExcel->setChecked(excel);
        choose(w.get(), QStringLiteral("rgtipo"), tipo);
    }

    // Every text printed on the band report's pages.
    QStringList printed()
    {
        // Lays the report out again and walks every page, keeping only text elements, so the
        // counts below are counts of printed strings.
        const rbi::output::RenderedReport pages = rbi::test::laidOutAgain(*w->ppReport1);
        QStringList out;
        for (int p = 0; p < pages.pageCount(); ++p)
            for (const auto &e : pages.pages[p].elements)
                if (e.type == rbi::output::PageElement::Type::Text)
                    out << pages.elementText(e, p);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Skips the whole case, before the environment is built, when the Python tool is
        // unavailable.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        env = std::make_unique<Environment>();
    }
    void cleanupTestCase()
    {
        // The window is dropped first, while the environment it was built over still exists. Batch
        // mode is switched off here as well, in case reporteDeBandas stopped before its own reset.
        w.reset();
        rbi::output::setBatchMode(false);
        env.reset();
    }
    void init()
    {
        // A new window per test, so typed fields and chain keys never carry over. startTest then
        // clears what earlier tests recorded.
        w = std::make_unique<TFRepAntiguedaddeloscobros>();
        env->startTest();
    }
    void cleanup() { w.reset(); }

    // One row per receipt; each net amount in the bucket of its age. Ages 0,
    // 30, 31, 91 and 121 days sit on the bucket edges; the range's two ends
    // are included; deducted amounts lower the net; rejected receipts, other
    // kinds and later dates stay out.
    void detalladoBuckets()
    {
        // Ages traced: 101 has d=0 for 100 and d=30 for 30; 102 has d=31 for 31 and d=121 for 121
        // less 21; 103 has d=-4 and counts as not yet due; 104 has d=91; 201 has d=60.
        junio(true, 1);
        click(w.get(), QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.errors().isEmpty(), qPrintable(env->messages.errors().join('\n')));
        QCOMPARE(env->opened.size(), 1);
        QVERIFY(env->opened.first().endsWith(QStringLiteral("antiguedad de los cobros detallado.xlsx")));

        rbi::data::DataSet &q = w->qryDatos;
        QCOMPARE(texts(column(q, QStringLiteral("cia_codigo"))),
                 QStringList({"0", "01", "01", "01", "01", "01", "01"}));
        // Rows come by company, location, then receipt date. Within 01/01 that is 103 (01/06), 101
        // (10/06), 102 (15/06) and 104 (30/06).
        QCOMPARE(texts(column(q, QStringLiteral("cxc_codigo"))),
                 QStringList({"1", "103", "101", "102", "104", "201", "301"}));
        const QStringList buckets{"novencido", "d0130", "d3160", "d6190", "d91120", "d121mas", "dcc_monto_neto"};
        // Row 102 traced: 31 days puts 31 in d3160, and 121 days puts 121-21=100 in d121mas, for a
        // net of 131. Row 301 nets 25-25=0 in every column.
        const QList<QList<double>> expected{
            {70, 0, 0, 0, 0, 0, 70}, {50, 0, 0, 0, 0, 0, 50}, {100, 30, 0, 0, 0, 0, 130}, {0, 0, 31, 0, 0, 100, 131},
            {0, 0, 0, 0, 40, 0, 40}, {0, 0, 60, 0, 0, 0, 60}, {0, 0, 0, 0, 0, 0, 0},
        };
        // values.value(r) gives an invalid variant past the end, which reads as 0. The failure
        // message names the row, the bucket and the value found.
        for (int b = 0; b < buckets.size(); ++b) {
            const QVariantList values = column(q, buckets[b]);
            for (int r = 0; r < expected.size(); ++r)
                QVERIFY2(qAbs(values.value(r).toDouble() - expected[r][b]) < 0.001,
                         qPrintable(
                             QStringLiteral("fila %1 %2: %3").arg(r).arg(buckets[b]).arg(values.value(r).toString())));
        }
        // Row 3 is receipt 102, whose two detail lines each carry a charge of 5.
        QCOMPARE(column(q, QStringLiteral("dcc_cargo")).value(3).toDouble(), 10.0);
    }

    // The summary: one row per company, division and location; equal
    // location codes of two companies stay apart.
    void resumido()
    {
        junio(true, 0);
        click(w.get(), QStringLiteral("btnImprimir"));
        QVERIFY(env->messages.errors().isEmpty());
        QVERIFY(env->opened.value(0).endsWith(QStringLiteral("antiguedad de los cobros resumido.xlsx")));
        rbi::data::DataSet &q = w->qryDatos;
        // Location "01" of companies "0" and "01" stays two rows because the grouping starts with
        // cia_codigo.
        QCOMPARE(texts(column(q, QStringLiteral("cia_codigo"))), QStringList({"0", "01", "01", "01"}));
        QCOMPARE(texts(column(q, QStringLiteral("loc_codigo"))), QStringList({"01", "01", "02", "03"}));
        // 01/01 nets 50+130+131+40 = 351, and 01/03 nets 25-25 = 0.
        QCOMPARE(texts(column(q, QStringLiteral("dcc_monto_neto"))), QStringList({"70", "351", "60", "0"}));

        // lastOver returns the last statement opened over the view, split into lines, and clears
        // the capture. The checks fix its first select line and its last five lines.
        const QStringList sql = env->lastOver(QStringLiteral("viewtransaccion_cxc_detalle"));
        QCOMPARE(sql.first(), QStringLiteral("select cia_codigo,div_codigo,loc_codigo,mon_codigo,"));
        QCOMPARE(sql.mid(sql.size() - 5),
                 QStringList({
                     QStringLiteral("where cxc_fecha between :dfecha and :hfecha"),
                     QStringLiteral("   and cxc_estado <> 'R'"),
                     QStringLiteral("   and tdo_tipo = 'RI'"),
                     QStringLiteral("group by cia_codigo,div_codigo,loc_codigo,mon_codigo"),
                     QStringLiteral("order by cia_codigo,div_codigo,loc_codigo,mon_codigo"),
                 }));
    }

    // The written summary: one block per currency closed by its general
    // total, inside it one block per company with its subtotals; header
    // frozen, landscape.
    void hojaResumida()
    {
        junio(true, 0);
        click(w.get(), QStringLiteral("btnImprimir"));
        QCOMPARE(env->opened.size(), 1);
        const aging_sheet::Sheet hoja = aging_sheet::read(env->opened.first());
        QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
        QCOMPARE(hoja.orientation, QStringLiteral("landscape"));
        QVERIFY(!hoja.frozenAt.isEmpty());
        const int cabecera = hoja.findRow(QStringLiteral("Total Neto"));
        QVERIFY(cabecera >= 0);
        const int neto = hoja.findColumn(cabecera, QStringLiteral("Total Neto"));
        const int alDia = hoja.findColumn(cabecera, QStringLiteral("Al Día"));
        const int cero = hoja.findRow(QStringLiteral("Total compañía Cero Comercial"));
        const int uno = hoja.findRow(QStringLiteral("Total compañía Comercial Uno"));
        QVERIFY(cero > 0 && uno > cero);
        QCOMPARE(aging_sheet::value(hoja, cero, neto), 70.0);
        // Company "01" nets 351+60+0 = 411. Its Al Día column is 103's 50 plus 101's 100, since
        // 301 contributes 0.
        QCOMPARE(aging_sheet::value(hoja, uno, neto), 411.0);
        QCOMPARE(aging_sheet::value(hoja, uno, alDia), 150.0);
        QVERIFY(hoja.findRow(QStringLiteral("Compañía 0 - Cero Comercial")) >= 0);
        // Every receipt of the fixture is in pesos: one general total.
        const int general = hoja.findRow(QStringLiteral("Total general DOP"));
        QVERIFY(general > uno);
        // The general total is 70 + 411 = 481.
        QCOMPARE(aging_sheet::value(hoja, general, neto), 481.0);
        // The currency heading comes before the first company block, and the date-range title sits
        // on row 1.
        QVERIFY(hoja.findRow(QStringLiteral("Moneda DOP")) < cero);
        QCOMPARE(hoja.findRow(QStringLiteral("Recibos desde el 01/06/2026 hasta el 30/06/2026")), 1);
        // The filters the report ran with, right above the column headings.
        const QString filtros = hoja.cell(cabecera - 1, 0).toString();
        QVERIFY2(filtros.startsWith(QStringLiteral("Filtros: ")) && filtros.contains(QStringLiteral("01/06/2026")),
                 qPrintable(filtros));
    }

    // "0" and "00" are keys like any other; typed codes are quoted, a quote
    // in the collector doubled; the filters head the band report.
    void filtros()
    {
        // Keys are set on the lookup chain directly. Only receipt 1 belongs to company 0, division
        // 00 and location 01.
        w->chain.dblcompania->setKeyValue(QStringLiteral("0"));
        w->chain.dbldivision->setKeyValue(QStringLiteral("00"));
        w->chain.dbllocalidades->setKeyValue(QStringLiteral("01"));
        junio(true, 1);
        click(w.get(), QStringLiteral("btnImprimir"));
        QVERIFY(env->messages.errors().isEmpty());
        QCOMPARE(texts(column(w->qryDatos, QStringLiteral("cxc_codigo"))), QStringList({"1"}));
        QStringList sql = env->lastOver(QStringLiteral("viewtransaccion_cxc_detalle"));
        QVERIFY(sql.contains(QStringLiteral("and cia_codigo = '0'")));
        QVERIFY(sql.contains(QStringLiteral("and div_codigo = '00'")));
        QVERIFY(sql.contains(QStringLiteral("and loc_codigo = '01'")));

        // reset clears the three keys, so the next statement has no company condition at all, as
        // the last check confirms.
        w->chain.reset();
        // Every detail row uses collector CB1, so filtering on O'B finds nothing, and the
        // spreadsheet path shows its no-records message.
        type(w.get(), QStringLiteral("editcob_codigo"), QStringLiteral("O'B"));
        type(w.get(), QStringLiteral("editmon_codigo"), QStringLiteral("DOP"));
        type(w.get(), QStringLiteral("edittdo_codigo"), QStringLiteral("RI"));
        click(w.get(), QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.messages(), QStringList({"No hay registros con el criterio especificado."}));
        sql = env->lastOver(QStringLiteral("viewtransaccion_cxc_detalle"));
        // The typed filters sit between the state and type conditions, in the order document code,
        // collector, currency.
        const int at = sql.indexOf(QStringLiteral("   and cxc_estado <> 'R'"));
        QCOMPARE(sql.mid(at, 5),
                 QStringList({
                     QStringLiteral("   and cxc_estado <> 'R'"),
                     QStringLiteral(" and tdo_codigo = 'RI'"),
                     QStringLiteral(" and cob_codigo_cxc = 'O''B'"),
                     QStringLiteral(" and mon_codigo = 'DOP'"),
                     QStringLiteral("   and tdo_tipo = 'RI'"),
                 }));
        QVERIFY(!sql.join('\n').contains(QStringLiteral("cia_codigo = ")));
    }

    // The band report: a block per company and location, receipt lines only
    // in "Detallado", shares of a zero total printed as 0.
    void reporteDeBandas()
    {
        // Batch mode with a callback that ignores its argument writes the report to the PDF at
        // batchPdfPath, which the next checks read.
        rbi::output::setBatchMode(true, [](const QString &) {});
        junio(false, 1);
        click(w.get(), QStringLiteral("btnImprimir"));
        QVERIFY2(env->messages.errors().isEmpty(), qPrintable(env->messages.errors().join('\n')));
        QVERIFY(QFile::exists(rbi::output::batchPdfPath(*w->ppReport1)));
        const QStringList detalle = printed();
        QCOMPARE(detalle.count(QStringLiteral("Central Cero")), 1);
        QCOMPARE(detalle.count(QStringLiteral("Central Uno")), 1);
        QVERIFY(detalle.contains(QStringLiteral("Ana Pérez")));
        // One total per company and location block: 0/01, 01/01, 01/02 and 01/03.
        QCOMPARE(detalle.count(QStringLiteral("TOTAL LOCALIDAD")), 4);
        // The 01/01 total of 351 is accepted with either decimal separator.
        QVERIFY(detalle.contains(QStringLiteral("351.00")) || detalle.contains(QStringLiteral("351,00")));
        // Location 03 totals 0, so its shares go through share's zero-total case. No printed text
        // may contain nan or inf.
        for (const QString &t : detalle)
            QVERIFY2(!t.contains(QStringLiteral("nan"), Qt::CaseInsensitive) && !t.contains(QStringLiteral("inf")),
                     qPrintable(t));
        QVERIFY(detalle.contains(QStringLiteral("Desde el 01/06/2026 Hasta el 30/06/2026")));

        // Same data in summary mode: customer lines disappear, while the four location totals and
        // the single grand total remain.
        choose(w.get(), QStringLiteral("rgtipo"), 0);
        click(w.get(), QStringLiteral("btnImprimir"));
        const QStringList resumen = printed();
        QVERIFY(!resumen.contains(QStringLiteral("Ana Pérez")));
        QCOMPARE(resumen.count(QStringLiteral("TOTAL LOCALIDAD")), 4);
        QCOMPARE(resumen.count(QStringLiteral("TOTAL GENERAL")), 1);
        rbi::output::setBatchMode(false);
    }

    // share gives amount as a percentage of total. 50 of 100 gives 50, -10 of 40 gives -25, and
    // any amount over a zero total gives 0.
    void share_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("expected");
        QTest::newRow("mitad") << 50.0 << 100.0 << 50.0;
        QTest::newRow("total cero") << 0.0 << 0.0 << 0.0;
        QTest::newRow("total cero con montos") << 25.0 << 0.0 << 0.0;
        QTest::newRow("negativo") << -10.0 << 40.0 << -25.0;
    }
    void share()
    {
        QFETCH(double, amount);
        QFETCH(double, total);
        QFETCH(double, expected);
        QCOMPARE(rbi::report::CollectionsAgingBands::share(amount, total), expected);
    }

    // Empty and wrong dates stop before any SQL; an empty band result has its
    // own message.
    void vacios()
    {
        // An empty start date gives exactly one error and no statement over the view, so joining
        // the empty result yields an empty string.
        type(w.get(), QStringLiteral("editcxc_fechad"), QString());
        type(w.get(), QStringLiteral("editcxc_fechah"), QStringLiteral("30/06/2026"));
        click(w.get(), QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.errors().size(), 1);
        QVERIFY(env->lastOver(QStringLiteral("viewtransaccion_cxc_detalle")).join(QString()).isEmpty());

        env->startTest();
        // January 2020 has no receipts. With the spreadsheet off, the band path shows its own
        // message, unlike the spreadsheet message checked in filtros.
        type(w.get(), QStringLiteral("editcxc_fechad"), QStringLiteral("01/01/2020"));
        type(w.get(), QStringLiteral("editcxc_fechah"), QStringLiteral("31/01/2020"));
        w->cbExcel->setChecked(false);
        click(w.get(), QStringLiteral("btnImprimir"));
        QCOMPARE(env->messages.messages(), QStringList({"No se encontraron registros:1"}));
    }
};

QTEST_MAIN(TestAntiguedadCobros)
#include "tst_antiguedadcobros.moc"
