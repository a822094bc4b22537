#pragma once
// The client-side filter of a data set: one term "COL = 'value'" or several
// joined by " AND " (any case). Column names are case-insensitive; values
// compare exactly, as text.

#include <QString>
#include <QVector>
#include <functional>
#include <utility>

namespace rbi::data {

struct FilterTerm {
    QString column;
    QString value;
};

// The terms of filter; an empty filter gives none. Throws rbi::DatabaseError
// when the text is not of that form.
QVector<FilterTerm> parseFilter(const QString &filter);

// The filter a data set holds: its text, and whether it applies.
class ClientFilter {
public:
    using ColumnOf = std::function<int(const QString &name)>; // -1 when absent
    using Terms = QVector<std::pair<int, QString>>; // column index, value

    void setText(const QString &text) { m_text = text; }
    const QString &text() const { return m_text; }
    void setOn(bool on) { m_on = on; }
    bool isOn() const { return m_on; }

    // The terms with their columns; none while off. rbi::DatabaseError when
    // the text is malformed or names a column the result lacks (the message
    // starts with owner).
    Terms resolve(const QString &owner, const ColumnOf &columnOf) const;

private:
    QString m_text;
    bool m_on = false;
};

} // namespace rbi::data
