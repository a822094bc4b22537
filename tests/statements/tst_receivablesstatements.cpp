// The receivables windows' statements from their parameters alone, without
// a window or a database: which condition each typed value adds, how it is
// quoted, and the shape of each statement.

#include "reports/receivables/collectionsagingsql.h"

#include <QTest>

using rbi::report::CollectionsAgingParams;
Q_DECLARE_METATYPE(CollectionsAgingParams)

namespace {

const QString kFrom = QStringLiteral("where cxc_fecha between :dfecha and :hfecha");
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

        QTest::newRow("sin filtros") << CollectionsAgingParams{} << QStringList{kFrom, kState, kKind} << QStringList{};
        // "0" and "00" are keys of the lookup chain, not "nothing chosen".
        CollectionsAgingParams cero;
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
        QTest::newRow("todos")
            << todo
            << QStringList{kFrom,  "and cia_codigo = '01'",  "and div_codigo = '02'",        "and loc_codigo = '03'",
                           kState, " and tdo_codigo = 'RI'", " and cob_codigo_cxc = 'O''B'", " and mon_codigo = 'USD'",
                           kKind}
            << QStringList{"TIPO DOCMTO: RI", "COBRADOR: (O'B) Oscar Bello", "MONEDA: USD"};
        CollectionsAgingParams blancos;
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
        QCOMPARE(sheet.filter(QStringLiteral("sum(case when cxc_fecha - fecha_vence_pagare")).size(), 6);
        QCOMPARE(sheet.at(sheet.indexOf(QStringLiteral("  from viewtransaccion_cxc_detalle")) - 1),
                 QStringLiteral("sum(case when cxc_fecha - fecha_vence_pagare >= 121 then "
                                "dcc_monto_sinmora-isnull(monto_debito,0) else 0 end) as d121mas"));

        const QStringList band = rbi::report::collectionsAgingBandLines(p);
        QCOMPARE(band.first(), QStringLiteral("select *,dcc_monto_sinmora-isnull(monto_debito,0) dcc_monto_neto,"));
        QCOMPARE(
            band.last(),
            QStringLiteral("order by mon_codigo,cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo"));
        // The band's rows are the applications: the shape does not change them.
        p.detailed = !detailed;
        QCOMPARE(rbi::report::collectionsAgingBandLines(p), band);
    }
};

QTEST_APPLESS_MAIN(TestReceivablesStatements)
#include "tst_receivablesstatements.moc"
