/*
 * Builds the six select-list lines that sort an amount into age buckets. The column names and
 * captions of agingBuckets() pair by index with the conditions in kConditions, so both tables must
 * keep the same order and the same six entries, or a bucket gets another bucket's condition.
 */
#include "reports/receivables/agingsql.h"

namespace rbi::report {

namespace {

// The condition of each bucket as it follows the age expression; the two
// blanks before "then" in all but the last bucket are part of the text.
const char *const kConditions[] = {
    "<= 0 ", "between 1 and 30 ", "between 31 and 60 ", "between 61 and 90 ", "between 91 and 120 ", ">= 121",
};

} // namespace

const QVector<AgingBucket> &agingBuckets()
{
    static const QVector<AgingBucket> buckets = {
        {QStringLiteral("novencido"), QStringLiteral("No Vencido")},
        {QStringLiteral("d0130"), QStringLiteral("01-30 Dias")},
        {QStringLiteral("d3160"), QStringLiteral("31-60 Dias")},
        {QStringLiteral("d6190"), QStringLiteral("61-90 Dias")},
        {QStringLiteral("d91120"), QStringLiteral("91-120 Dias")},
        {QStringLiteral("d121mas"), QStringLiteral("121 y Mas")},
    };
    return buckets;
}

QStringList agingBucketLines(const QString &ageExpression, const QString &amount, BucketSum sum, bool commaAfterLast)
{
    const auto &buckets = agingBuckets();
    QStringList lines;
    for (int i = 0; i < buckets.size(); ++i) {
        // A "%1" in the expression takes the bucket number 1..6. For example, ":fecha%1 -
        // cxc_fecha_vence" becomes ":fecha1 - cxc_fecha_vence" in novencido and ":fecha6 -
        // cxc_fecha_vence" in d121mas. An expression without "%1" is used unchanged in every
        // bucket.
        const QString age = ageExpression.contains(QLatin1String("%1")) ? ageExpression.arg(i + 1) : ageExpression;
        QString expression = QStringLiteral("case when ") + age + QLatin1Char(' ') + QLatin1String(kConditions[i])
            + QStringLiteral(" then ") + amount + QStringLiteral(" else 0 end");
        if (sum == BucketSum::Yes)
            expression = QStringLiteral("sum(") + expression + QLatin1Char(')');
        QString line = expression + QStringLiteral(" as ") + buckets[i].column;
        if (i + 1 < buckets.size() || commaAfterLast)
            line += QLatin1Char(',');
        lines << line;
    }
    return lines;
}

} // namespace rbi::report
