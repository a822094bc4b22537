#pragma once
// SQL pieces shared by the aging reports: the six age buckets (the cut-off
// date's parameters are CutOffDateField::params()).
//
// Every aging report classifies an amount by its age d in days into exactly
// one bucket:
//
//   novencido  "No Vencido"   d <= 0
//   d0130      "01-30 Dias"   1 <= d <= 30
//   d3160      "31-60 Dias"   31 <= d <= 60
//   d6190      "61-90 Dias"   61 <= d <= 90
//   d91120     "91-120 Dias"  91 <= d <= 120
//   d121mas    "121 y Mas"    d >= 121
//
// agingBucketLines() writes the six select-list lines that compute them, in
// the exact text the aging windows send:
//
//   agingBucketLines(":fecha%1 - cxc_fecha_vence", "cxc_balance", BucketSum::No, false)
//   -> "case when :fecha1 - cxc_fecha_vence <= 0  then cxc_balance else 0 end as novencido,"
//      ...
//      "case when :fecha6 - cxc_fecha_vence >= 121 then cxc_balance else 0 end as d121mas"

#include <QString>
#include <QStringList>
#include <QVector>

namespace rbi::report {

struct AgingBucket {
    QString column; // result column, e.g. "d0130"
    QString caption; // the receivables window's caption, e.g. "01-30 Dias"
};

// The six buckets in column order.
const QVector<AgingBucket> &agingBuckets();

enum class BucketSum { No, Yes };

// The six bucket lines. ageExpression is the age in days; a "%1" in it is
// replaced by the bucket's number 1..6 (so each bucket can take its own date
// parameter). With BucketSum::Yes each case is wrapped in sum(...). Every line
// but the last ends with a comma; the last one too when commaAfterLast.
QStringList agingBucketLines(const QString &ageExpression, const QString &amount, BucketSum sum, bool commaAfterLast);

} // namespace rbi::report
