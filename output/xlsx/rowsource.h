#pragma once
// The rows a template band is filled from: a forward-only cursor over named
// columns. The engine reads a data set through this interface so that rows
// stream straight from the query into the sheet.

#include <QString>
#include <QVariant>
#include <QVector>

namespace rbi::output::xlsx {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The columns the engine will read (called before first()); a source may
    // skip converting the others.
    virtual void useColumns(const QVector<int> &columns) { Q_UNUSED(columns); }
    // Moves to the first row; the engine calls it once before reading.
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    // The current row's value: QString, an integer, double, bool, QDate,
    // QDateTime or null.
    virtual QVariant value(int column) const = 0;
    // The same into out (a source may spare the temporary).
    virtual void readValue(int column, QVariant &out) const { out = value(column); }
    // How many rows there are, for the progress shown during the fill; -1
    // when not known without reading them all (a streamed query).
    virtual qint64 rowCount() const { return -1; }
};

} // namespace rbi::output::xlsx
