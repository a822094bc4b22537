#pragma once
// How a data set compares and shows field values: the rules locate(),
// lookup fields, the client filter and Field::asString() share.

#include <QString>
#include <QVariant>

namespace rbi::data {

// Equality used by locate, lookups and filters: numbers numerically, dates
// as dates, everything else as exact text.
bool sameValue(const QVariant &a, const QVariant &b);

// Field text as the windows show it: null -> "", dates dd/mm/yyyy, numbers
// without exponent.
QString displayText(const QVariant &value);

} // namespace rbi::data
