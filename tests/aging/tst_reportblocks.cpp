// The SQL pieces and the date parsing shared by the aging windows.

#include "common/report/datetext.h"
#include "common/report/locationmemo.h"
#include "data/error.h"
#include "reports/receivables/agingsql.h"

#include <QtTest>

using namespace rbi::report;

class TestReportBlocks : public QObject {
    Q_OBJECT
private slots:
    void bucketLines_data();
    void bucketLines();
    void locationLines_data();
    void locationLines();
    void dateParsing_data();
    void dateParsing();
};

// The age text may hold %1, which is replaced by the bucket number 1 to 6. The amount is repeated
// in each band; sum wraps each case in sum(...), and commaAfterLast decides whether d121mas ends
// with a comma.
void TestReportBlocks::bucketLines_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("sum");
    QTest::addColumn<bool>("commaAfterLast");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("detail, one parameter per bucket")
        << ":fecha%1 - cxc_fecha_vence"
        << "cxc_balance" << false << false
        << QStringList{"case when :fecha1 - cxc_fecha_vence <= 0  then cxc_balance else 0 end as novencido,",
                       "case when :fecha2 - cxc_fecha_vence between 1 and 30  then cxc_balance else 0 end as d0130,",
                       "case when :fecha3 - cxc_fecha_vence between 31 and 60  then cxc_balance else 0 end as d3160,",
                       "case when :fecha4 - cxc_fecha_vence between 61 and 90  then cxc_balance else 0 end as d6190,",
                       "case when :fecha5 - cxc_fecha_vence between 91 and 120  then cxc_balance else 0 end as d91120,",
                       "case when :fecha6 - cxc_fecha_vence >= 121 then cxc_balance else 0 end as d121mas"};
    // The comma after d121mas lets the caller place another select column after the buckets.
    QTest::newRow("summed, followed by another column")
        << ":fecha%1 - cxp_fecha_vence"
        << "cxp_balance" << true << true
        << QStringList{
               "sum(case when :fecha1 - cxp_fecha_vence <= 0  then cxp_balance else 0 end) as novencido,",
               "sum(case when :fecha2 - cxp_fecha_vence between 1 and 30  then cxp_balance else 0 end) as d0130,",
               "sum(case when :fecha3 - cxp_fecha_vence between 31 and 60  then cxp_balance else 0 end) as d3160,",
               "sum(case when :fecha4 - cxp_fecha_vence between 61 and 90  then cxp_balance else 0 end) as d6190,",
               "sum(case when :fecha5 - cxp_fecha_vence between 91 and 120  then cxp_balance else 0 end) as d91120,",
               "sum(case when :fecha6 - cxp_fecha_vence >= 121 then cxp_balance else 0 end) as d121mas,"};
    // Without %1 the age text is copied unchanged into all six lines.
    QTest::newRow("age without parameters")
        << "cxc_fecha - fecha_vence_pagare"
        << "dcc_monto_sinmora-isnull(monto_debito,0)" << false << false
        << QStringList{
               "case when cxc_fecha - fecha_vence_pagare <= 0  then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as novencido,",
               "case when cxc_fecha - fecha_vence_pagare between 1 and 30  then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as d0130,",
               "case when cxc_fecha - fecha_vence_pagare between 31 and 60  then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as d3160,",
               "case when cxc_fecha - fecha_vence_pagare between 61 and 90  then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as d6190,",
               "case when cxc_fecha - fecha_vence_pagare between 91 and 120  then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as d91120,",
               "case when cxc_fecha - fecha_vence_pagare >= 121 then dcc_monto_sinmora-isnull(monto_debito,0) else 0 end as d121mas"};
}

void TestReportBlocks::bucketLines()
{
    QFETCH(QString, age);
    QFETCH(QString, amount);
    QFETCH(bool, sum);
    QFETCH(bool, commaAfterLast);
    QFETCH(QStringList, expected);
    // The bool from the table is mapped to BucketSum.
    QCOMPARE(agingBucketLines(age, amount, sum ? BucketSum::Yes : BucketSum::No, commaAfterLast), expected);
}

void TestReportBlocks::locationLines_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QStringList>("expected");

    // Blank lines are skipped. The first code kept opens with "and (", and each later one starts
    // with "or". A closing ")" ends the group.
    QTest::newRow("blank line between two codes")
        << QStringList{"01", "", "03"}
        << QStringList{"and (", "cxc.loc_codigo = '01'", "or cxc.loc_codigo = '03'", ")"};
    // "or" goes on codes after the first kept one, not on codes after the first memo line.
    QTest::newRow("first line blank: the only code carries no or")
        << QStringList{"", "02"} << QStringList{"and (", "cxc.loc_codigo = '02'", ")"};
    // Lines of only spaces or tabs count as blank. With no code at all nothing is returned, not an
    // empty "and ( )".
    QTest::newRow("only blanks: no condition") << QStringList{"", "   ", "\t"} << QStringList{};
    QTest::newRow("empty memo") << QStringList{""} << QStringList{};
    // Surrounding spaces of a code are kept, and each single quote is doubled inside the literal.
    QTest::newRow("code kept as typed, quote doubled")
        << QStringList{" 01", "O'Neil"}
        << QStringList{"and (", "cxc.loc_codigo = ' 01'", "or cxc.loc_codigo = 'O''Neil'", ")"};
    // Doubling every quote keeps the whole text inside one string literal.
    QTest::newRow("injection attempt stays a literal")
        << QStringList{"01' or '1'='1"} << QStringList{"and (", "cxc.loc_codigo = '01'' or ''1''=''1'", ")"};
}

void TestReportBlocks::locationLines()
{
    QFETCH(QStringList, memo);
    QFETCH(QStringList, expected);
    // The column name is written into each condition exactly as passed.
    QCOMPARE(LocationMemo::conditionLines(memo, QStringLiteral("cxc.loc_codigo")), expected);
}

void TestReportBlocks::dateParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: refused

    QTest::newRow("dd/mm/yyyy") << "05/03/2026" << QDate(2026, 3, 5);
    // Day and month may have one digit; the year must have four.
    QTest::newRow("one-digit day and month") << "5/3/2026" << QDate(2026, 3, 5);
    QTest::newRow("blanks around") << " 31/12/2025 " << QDate(2025, 12, 31);
    // 2028 is a leap year, so 29 February is valid.
    QTest::newRow("leap day") << "29/02/2028" << QDate(2028, 2, 29);
    QTest::newRow("no such day") << "31/02/2026" << QDate();
    QTest::newRow("month 13") << "01/13/2026" << QDate();
    QTest::newRow("two-digit year") << "05/03/26" << QDate();
    QTest::newRow("iso order") << "2026-03-05" << QDate();
    QTest::newRow("letters") << "hoy" << QDate();
    QTest::newRow("trailing text") << "05/03/2026x" << QDate();
}

void TestReportBlocks::dateParsing()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    if (expected.isValid()) {
        QCOMPARE(parseDateText(text), expected);
        // Writing the date with dateText and reading it back must return the same date.
        QCOMPARE(parseDateText(dateText(expected)), expected);
        return;
    }
    // Texts that are not valid dates must throw rbi::Error with the text quoted in its message.
    try {
        parseDateText(text);
        QFAIL("the text was taken as a date");
    } catch (const rbi::Error &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' no es una fecha válida.").arg(text));
    }
}

QTEST_GUILESS_MAIN(TestReportBlocks)
#include "tst_reportblocks.moc"
