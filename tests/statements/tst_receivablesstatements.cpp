// The receivables windows' statements from their parameters alone, without
// a window or a database: which condition each typed value adds, how it is
// quoted, and the shape of each statement.

#include "reports/receivables/collectionsagingsql.h"
#include "reports/receivables/payablesagingsql.h"
#include "reports/receivables/receivablesagingsql.h"

#include <QTest>

using rbi::report::CollectionsAgingParams;
// Registers the collections parameters so data rows and QFETCH can carry them by value.
Q_DECLARE_METATYPE(CollectionsAgingParams)

namespace {

// Every selection opens with the date range bound as :dfecha and :hfecha.
const QString kFrom = QStringLiteral("where cxc_fecha between :dfecha and :hfecha");
// The state and kind conditions are always present: state follows the company, division and
// location codes, and the kind line closes the selection.
const QString kState = QStringLiteral("   and cxc_estado <> 'R'");
const QString kKind = QStringLiteral("   and tdo_tipo = 'RI'");

} // namespace

class TestReceivablesStatements : public QObject {
    Q_OBJECT

private slots:
    void collectionsSelection_data()
    {
        QTest::addColumn<CollectionsAgingParams>("params");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("filters");

        // Default parameters give only the three fixed lines and an empty memo.
        QTest::newRow("sin filtros") << CollectionsAgingParams{} << QStringList{kFrom, kState, kKind} << QStringList{};
        // "0" and "00" are keys of the lookup chain, not "nothing chosen".
        CollectionsAgingParams cero;
        // Codes that are zeros still add quoted conditions.
        cero.company = QStringLiteral("0");
        cero.division = QStringLiteral("00");
        QTest::newRow("claves cero") << cero
                                     << QStringList{kFrom, "and cia_codigo = '0'", "and div_codigo = '00'", kState,
                                                    kKind}
                                     << QStringList{};
        // Blanks restrict nothing; a quote in a code is doubled, not closing
        // the literal; the memo names what restricted the run.
        CollectionsAgingParams todo;
        todo.company = QStringLiteral("01");
        todo.division = QStringLiteral("02");
        todo.location = QStringLiteral("03");
        todo.documentType = QStringLiteral("RI");
        todo.collector = QStringLiteral("O'B");
        todo.collectorName = QStringLiteral("Oscar Bello");
        todo.currency = QStringLiteral("USD");
        // Document type, collector and currency come after the state line with a leading space.
        // The memo lists only these three, and shows the collector as "(code) name" with its quote
        // left single because it is display text.
        QTest::newRow("todos")
            << todo
            << QStringList{kFrom,  "and cia_codigo = '01'",  "and div_codigo = '02'",        "and loc_codigo = '03'",
                           kState, " and tdo_codigo = 'RI'", " and cob_codigo_cxc = 'O''B'", " and mon_codigo = 'USD'",
                           kKind}
            << QStringList{"TIPO DOCMTO: RI", "COBRADOR: (O'B) Oscar Bello", "MONEDA: USD"};
        CollectionsAgingParams blancos;
        // Codes made only of spaces add neither a condition nor a memo entry.
        blancos.documentType = QStringLiteral("  ");
        blancos.collector = QStringLiteral(" ");
        blancos.currency = QStringLiteral("   ");
        QTest::newRow("blancos") << blancos << QStringList{kFrom, kState, kKind} << QStringList{};
    }
    void collectionsSelection()
    {
        QFETCH(CollectionsAgingParams, params);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, filters);
        QCOMPARE(rbi::report::collectionsAgingSelection(params), lines);
        QCOMPARE(rbi::report::collectionsAgingFilters(params), filters);
        // Every statement continues with the same selection.
        for (const QStringList &statement :
             {rbi::report::collectionsAgingBandLines(params), rbi::report::collectionsAgingSheetLines(params)}) {
            const qsizetype at = statement.indexOf(kFrom);
            QVERIFY(at > 0);
            QCOMPARE(statement.mid(at, lines.size()), lines);
        }
    }

    // The currency is a key of every shape: amounts in pesos and in dollars
    // are never one sum, and the band report opens one block per currency.
    void collectionsShapes_data()
    {
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("groupBy");
        QTest::addColumn<QString>("orderBy");
        // Summary groups and orders by company, division, location and currency, while the
        // detailed shape adds the document type and number. The detailed order puts cxc_fecha
        // before the document, and the currency leaves the sort.
        QTest::newRow("Resumido") << false << "select cia_codigo,div_codigo,loc_codigo,mon_codigo,"
                                  << "group by cia_codigo,div_codigo,loc_codigo,mon_codigo"
                                  << "order by cia_codigo,div_codigo,loc_codigo,mon_codigo";
        QTest::newRow("Detallado") << true
                                   << "select cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo,"
                                   << "group by cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo"
                                   << "order by cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo";
    }
    void collectionsShapes()
    {
        QFETCH(bool, detailed);
        QFETCH(QString, head);
        QFETCH(QString, groupBy);
        QFETCH(QString, orderBy);
        CollectionsAgingParams p;
        p.detailed = detailed;
        const QStringList sheet = rbi::report::collectionsAgingSheetLines(p);
        QCOMPARE(sheet.first(), head);
        QCOMPARE(sheet.mid(sheet.size() - 2), (QStringList{groupBy, orderBy}));
        // Net of what is deducted, in each of the six buckets summed.
        QVERIFY(sheet.contains(
            "max(cxc_fecha) cxc_fecha,sum(dcc_monto_sinmora-isnull(monto_debito,0)) dcc_monto_neto,sum(dcc_cargo) dcc_cargo,"));
        // Exactly six bucket expressions are summed by how far cxc_fecha is past
        // fecha_vence_pagare.
        QCOMPARE(sheet.filter(QStringLiteral("sum(case when cxc_fecha - fecha_vence_pagare")).size(), 6);
        // The last select line before the from is the open-ended bucket of 121 days or more, named
        // d121mas.
        QCOMPARE(sheet.at(sheet.indexOf(QStringLiteral("  from viewtransaccion_cxc_detalle")) - 1),
                 QStringLiteral("sum(case when cxc_fecha - fecha_vence_pagare >= 121 then "
                                "dcc_monto_sinmora-isnull(monto_debito,0) else 0 end) as d121mas"));

        const QStringList band = rbi::report::collectionsAgingBandLines(p);
        // The band starts from every column plus the net amount, and sorts with the currency
        // first.
        QCOMPARE(band.first(), QStringLiteral("select *,dcc_monto_sinmora-isnull(monto_debito,0) dcc_monto_neto,"));
        QCOMPARE(
            band.last(),
            QStringLiteral("order by mon_codigo,cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo"));
        // The band's rows are the applications: the shape does not change them.
        p.detailed = !detailed;
        QCOMPARE(rbi::report::collectionsAgingBandLines(p), band);
    }

    // The balances aging: locations are one condition over several lines
    // (each code quoted), the customer's quotes doubled, blanks restrict
    // nothing; the summary's rows are per customer and currency.
    void receivablesAging()
    {
        rbi::report::ReceivablesAgingParams p;
        p.company = QStringLiteral("01");
        // The blank location is dropped. The other two form one parenthesised OR group, so a row
        // matches either location while still matching every other condition.
        p.locations = QStringList{QStringLiteral("01"), QStringLiteral(" "), QStringLiteral("0'2")};
        p.customer = QStringLiteral("C'1");
        p.currency = QStringLiteral("USD");
        // The blank group adds no condition, while the customer's quote is doubled.
        p.customerGroup = QStringLiteral("  ");
        p.collector = QStringLiteral("05");
        // The fixed conditions are balance above 0.05, state not 'R', type 'FT' and debit side
        // 'D', placed around the optional ones in this exact order.
        QCOMPARE(rbi::report::receivablesAgingSelection(p),
                 (QStringList{
                     "where cxc.cxc_fecha <= :cxc_fecha", "and cxc.cia_codigo = '01'", "and (", "cxc.loc_codigo = '01'",
                     "or cxc.loc_codigo = '0''2'", ")", " and cxc.clt_codigo = 'C''1'", " and cxc.cxc_balance > 0.05",
                     "   and cxc.cxc_estado <> 'R'", " and cxc.mon_codigo = 'USD'", " and cxc.cob_codigo = '05'",
                     "   and cxc.tdo_tipo = 'FT'", "   and cxc.tdo_debito_credito = 'D'"}));

        const QStringList summary = rbi::report::receivablesAgingSummaryLines(p);
        QVERIFY(summary.contains(QStringLiteral("mon_codigo,")));
        QCOMPARE(summary.mid(summary.size() - 2),
                 (QStringList{"group by cia_codigo,loc_codigo,clt_codigo,mon_codigo",
                              "order by cia_codigo,loc_descripcion,clt_codigo"}));
        // Each bucket takes its own cut-off parameter.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(summary.filter(QStringLiteral(":fecha%1 - cxc_fecha_vence").arg(i)).size(), 1);

        // Only the last line is compared; byName switches it from the customer code to surname and
        // name columns.
        const QString byCode = rbi::report::receivablesAgingDetailLines(p).last();
        p.byName = true;
        const QString byName = rbi::report::receivablesAgingDetailLines(p).last();
        QVERIFY(byCode.contains(QStringLiteral("cxc.clt_codigo,")));
        QVERIFY(byName.contains(QStringLiteral("cxc.clt_nombres,cxc.clt_apellidos,")));
    }

    void payablesAging()
    {
        // With only the currency set, no company or supplier condition appears; the fixed lines
        // are balance above 0.05, state not 'R' and type 'CO'.
        rbi::report::PayablesAgingParams p;
        p.currency = QStringLiteral("DOP");
        QCOMPARE(
            rbi::report::payablesAgingSelection(p),
            (QStringList{"where cxc.cxp_fecha <= :cxc_fecha", " and cxc.cxp_balance > 0.05",
                         "   and cxc.cxp_estado <> 'R'", " and cxc.mon_codigo = 'DOP'", "   and cxc.tdo_tipo = 'CO'"}));
        const QStringList summary = rbi::report::payablesAgingSummaryLines(p);
        // Unlike receivables, the payables summary also orders by currency, after the supplier.
        QCOMPARE(summary.mid(summary.size() - 2),
                 (QStringList{"group by cia_codigo,loc_codigo,sup_codigo,mon_codigo",
                              "order by cia_codigo,loc_descripcion,sup_codigo,mon_codigo"}));
        // The last bucket before the from line uses :fecha6 and the cxp due date.
        QCOMPARE(
            summary.at(summary.indexOf(QStringLiteral("from viewtransacciones_cxp cxc")) - 1),
            QStringLiteral("sum(case when :fecha6 - cxp_fecha_vence >= 121 then cxp_balance else 0 end) as d121mas"));
    }
};

QTEST_APPLESS_MAIN(TestReceivablesStatements)
#include "tst_receivablesstatements.moc"
