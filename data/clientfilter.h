#pragma once
// The client-side filter of a data set: one term "COL = 'value'" or several
// joined by " AND " (any case). Column names are case-insensitive; values
// compare exactly, as text.

#include <QString>
#include <QVector>

namespace rbi::data {

struct FilterTerm {
    QString column;
    QString value;
};

// The terms of filter; an empty filter gives none. Throws rbi::DatabaseError
// when the text is not of that form.
QVector<FilterTerm> parseFilter(const QString &filter);

} // namespace rbi::data
