// Display formats of report values: number formats with comma thousands and
// dot decimals, rounding of halves, sections, blank when zero, date formats.

#include "output/band/displayformat.h"

#include <QtTest>

using rbi::output::DisplayFormat;

// Qt Test runs each private slot as a test function, and feeds every slot ending in _data rows
// into the slot of the same name without it, once per row.
class TestDisplayFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void blankWhenZero();
    void valuesOneAfterAnother();
};

void TestDisplayFormat::numbers_data()
{
    // Each row gives a value, a format string and the exact text that DisplayFormat::apply must
    // return for them.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouped two decimals") << QVariant(1234567.891) << "#,0.00"
                                          << "1,234,567.89";
    QTest::newRow("padded decimals") << QVariant(1234.5) << "#,0.00"
                                     << "1,234.50";
    QTest::newRow("long grouping mask") << QVariant(1234567.5) << "#,###,##0.00"
                                        << "1,234,567.50";
    // With no decimal places, 1234567.5 rounds its half upward to 1234568 before the thousands are
    // grouped.
    QTest::newRow("grouped integer") << QVariant(1234567.5) << "#,0"
                                     << "1,234,568";
    QTest::newRow("short grouping mask") << QVariant(98765) << "##,##0"
                                         << "98,765";
    QTest::newRow("small number") << QVariant(12.3) << "#,0.00"
                                  << "12.30";
    QTest::newRow("zero keeps zero digit") << QVariant(0.0) << "#,0.00"
                                           << "0.00";
    QTest::newRow("negative") << QVariant(-1234.5) << "#,0.00"
                              << "-1,234.50";
    // -0.001 rounds to 0.00, and a result that is zero carries no minus sign.
    QTest::newRow("negative rounding to zero has no sign") << QVariant(-0.001) << "#,0.00"
                                                           << "0.00";
    QTest::newRow("half rounds away from zero") << QVariant(0.125) << "0.00"
                                                << "0.13";
    // As a double, 1.005 lies just below 1.005, so getting 1.01 requires rounding the decimal as
    // written rather than the binary value; the same holds for -2.675 below.
    QTest::newRow("decimal half as typed") << QVariant(1.005) << "0.00"
                                           << "1.01";
    QTest::newRow("negative half") << QVariant(-2.675) << "#,0.00"
                                   << "-2.68";
    // Rounding 999.995 carries into a fourth integer digit, so grouping has to happen after
    // rounding to produce the comma.
    QTest::newRow("carry into thousands") << QVariant(999.995) << "#,0.00"
                                          << "1,000.00";
    QTest::newRow("optional decimals") << QVariant(3.1) << "0.0#"
                                       << "3.1";
    // A # before the point forces no digit, so 0.5 loses its leading zero, and the unused optional
    // decimal is dropped.
    QTest::newRow("no integer digit") << QVariant(0.5) << "#.##"
                                      << ".5";
    QTest::newRow("literal suffix") << QVariant(45.678) << "0.00%"
                                    << "45.68%";
    // Quoted text is copied literally, so the dollar sign and space are not read as format
    // characters.
    QTest::newRow("quoted prefix") << QVariant(5) << "\"RD$ \"#,0.00"
                                   << "RD$ 5.00";
    // A second section after ';' formats negatives, and the value is then printed without its own
    // minus sign.
    QTest::newRow("negative section") << QVariant(-5) << "#,0.00;(#,0.00)"
                                      << "(5.00)";
    // A third section applies to zero, here replacing the number with a quoted dash.
    QTest::newRow("zero section") << QVariant(0) << "#,0.00;-#,0.00;\"-\""
                                  << "-";
    QTest::newRow("integer value") << QVariant(qlonglong(1500000)) << "#,0"
                                   << "1,500,000";
    // Text that parses as a number is formatted like the number.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("2500.5")) << "#,0.00"
                                  << "2,500.50";
    QTest::newRow("large value") << QVariant(123456789012.34) << "#,0.00"
                                 << "123,456,789,012.34";
    // An empty format prints the shortest form, so 2.5 stays as is and 3.0 loses its decimals.
    QTest::newRow("no format double") << QVariant(2.5) << ""
                                      << "2.5";
    QTest::newRow("no format whole double") << QVariant(3.0) << ""
                                            << "3";
    // Text that is not numeric comes back unchanged, even under a number format.
    QTest::newRow("text unchanged") << QVariant(QStringLiteral("Ventas a Credito")) << "#,0.00"
                                    << "Ventas a Credito";
    QTest::newRow("null") << QVariant() << "#,0.00"
                          << "";
}

void TestDisplayFormat::numbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::apply(value, format), expected);
}

void TestDisplayFormat::dates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Day 5 and month 3 have one digit each, so every expected text shows whether zero padding is
    // applied.
    const QDate d(2024, 3, 5);
    const QDateTime dt(d, QTime(14, 7, 9));
    QTest::newRow("dd/mm/yyyy") << QVariant(d) << "dd/mm/yyyy"
                                << "05/03/2024";
    QTest::newRow("dd/mm/yy") << QVariant(d) << "dd/mm/yy"
                              << "05/03/24";
    QTest::newRow("no format date") << QVariant(d) << ""
                                    << "05/03/2024";
    QTest::newRow("date and time") << QVariant(dt) << "dd/mm/yyyy hh:nn:ss"
                                   << "05/03/2024 14:07:09";
    // mm right after hh means minutes, giving 07 rather than the month 03.
    QTest::newRow("minutes after hour") << QVariant(dt) << "hh:mm"
                                        << "14:07";
    // Hour 14 becomes 2, and the am/pm marker prints in capitals even though the format is written
    // in lower case.
    QTest::newRow("twelve hour") << QVariant(dt) << "h:nn am/pm"
                                 << "2:07 PM";
    // mmmm gives the month's full name in Spanish, and the quoted words are copied as they are.
    QTest::newRow("month name") << QVariant(d) << "d \"de\" mmmm \"de\" yyyy"
                                << "5 de marzo de 2024";
    // With no format, a time of exactly midnight shows the date alone, while any other time is
    // added after it.
    QTest::newRow("no format midnight") << QVariant(QDateTime(d, QTime(0, 0))) << ""
                                        << "05/03/2024";
    QTest::newRow("no format with time") << QVariant(dt) << ""
                                         << "05/03/2024 14:07:09";
    QTest::newRow("no format day and month of one digit") << QVariant(QDate(2024, 1, 9)) << ""
                                                          << "09/01/2024";
    QTest::newRow("no format last day of a year") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0))) << ""
                                                  << "31/12/1999";
    // The year is padded to four digits even with no format.
    QTest::newRow("no format year of three digits") << QVariant(QDate(987, 6, 15)) << ""
                                                    << "15/06/0987";
}

void TestDisplayFormat::dates()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::apply(value, format), expected);
}

void TestDisplayFormat::blankWhenZero()
{
    // The third argument blanks values that are zero, whatever the format, and a null value stays
    // empty as well.
    QCOMPARE(DisplayFormat::apply(0.0, QStringLiteral("#,0.00"), true), QString());
    QCOMPARE(DisplayFormat::apply(0, QString(), true), QString());
    QCOMPARE(DisplayFormat::apply(QVariant(), QStringLiteral("#,0.00"), true), QString());
    // 0.004 is not zero, so it still prints as 0.00; the blank check looks at the value, not the
    // rounded text.
    QCOMPARE(DisplayFormat::apply(0.004, QStringLiteral("#,0.00"), true), QStringLiteral("0.00"));
    QCOMPARE(DisplayFormat::apply(7.0, QStringLiteral("#,0.00"), true), QStringLiteral("7.00"));
}

// A report formats the amounts of a row one after the other, mostly zeros
// and totals that repeat the amount before them: every value gets its own
// text whatever came before it, in whatever format.
void TestDisplayFormat::valuesOneAfterAnother()
{
    const QString amount = QStringLiteral("#,0.00");
    const QString dashForZero = QStringLiteral("#,0.00;(#,0.00);\"-\"");
    const QString whole = QStringLiteral("#,0");
    // The reference member binds to one of the three named formats above, which outlive the array.
    const struct {
        double value;
        const QString &format;
        const char *expected;
    } steps[] = {
        {0.0, amount, "0.00"},          {0.0, dashForZero, "-"},
        {1234.5, amount, "1,234.50"},   {1234.5, amount, "1,234.50"},
        {1234.5, whole, "1,235"},       {1234.5, dashForZero, "1,234.50"},
        {-1234.5, amount, "-1,234.50"}, {-1234.5, dashForZero, "(1,234.50)"},
        {-0.0, amount, "0.00"},         {-0.0, dashForZero, "-"},
        {0.001, amount, "0.00"},        {0.0, whole, "0"},
        {1234.5, amount, "1,234.50"},   {7.0, amount, "7.00"},
        {0.0, amount, "0.00"},
    };
    // The order matters: equal values, zeros and repeated formats alternate, so a result carried
    // over from an earlier call would show up as a mismatch.
    for (const auto &step : steps)
        QCOMPARE(DisplayFormat::apply(step.value, step.format), QString::fromUtf8(step.expected));

    // A text handed out may be changed by its caller; the next is not.
    QString first = DisplayFormat::apply(55.0, amount);
    // The change to the returned string must not reach the text of the next call with the same
    // value and format.
    first.replace(u'5', u'x');
    QCOMPARE(DisplayFormat::apply(55.0, amount), QStringLiteral("55.00"));
    // The same check for a zero, the value a report formats most often.
    QString zero = DisplayFormat::apply(0.0, amount);
    zero.append(u'!');
    QCOMPARE(DisplayFormat::apply(0.0, amount), QStringLiteral("0.00"));
}

// Builds a main() with a QCoreApplication and no GUI; the included .moc file supplies the Q_OBJECT
// code for this class, which is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
