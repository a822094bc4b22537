#pragma once
// Turns the ":name" parameters of a statement into positional "?" markers
// with their values in order. Parameter names are case-insensitive; the same
// name may appear several times. A parameter without a value raises
// rbi::DatabaseError instead of silently becoming NULL.

#include "data/cursor.h"
#include "data/sqltokenizer.h"

namespace rbi::data {

struct BoundStatement {
    QString sql; // the text sent, with "?" for each parameter
    QVector<QVariant> values; // one per "?"
    SqlParams used; // each parameter once, in order of first use (for the trace)
};

BoundStatement bindParameters(const SqlTokens &tokens, const SqlParams &params);

} // namespace rbi::data
