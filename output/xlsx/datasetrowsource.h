#pragma once
// Reads a DataSet as a RowSource. Numbers that the driver hands over as text
// (decimal columns of some ODBC drivers) are given back as numbers, so that
// they land in the spreadsheet as numbers.
//
// With a leading column, the rows of each of its values come together, in
// the data set's own order within each value: a report whose statement is
// ordered by company can so keep the rows of each currency together, for a
// total per currency. The value of the first row comes first, the others
// follow in order. The data set is read once through (it may stream): rows
// of the first value go straight on, the columns used of every other row go
// to a temporary file per value, read back once the data set ends. Memory
// stays flat however many rows there are, and the usual case (most rows in
// the first value) writes little.

#include "data/dataset.h"
#include "output/xlsx/rowsource.h"

#include <QHash>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <vector>

class QDataStream;

namespace rbi::output::xlsx {

class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(rbi::data::DataSet *dataSet, const QString &leadingColumn = {});
    ~DataSetRowSource() override;

    int columnCount() const override;
    QString columnName(int column) const override;
    void useColumns(const QVector<int> &columns) override;
    void first() override;
    bool eof() const override;
    void next() override;
    QVariant value(int column) const override;
    void readValue(int column, QVariant &out) const override;
    qint64 rowCount() const override;

private:
    QVariant converted(const QVariant &value, int column) const;
    QString keyOfRow() const;
    void spillUntilFirstKey();
    void startReplay();
    void readSpilledRow();

    rbi::data::DataSet *m_dataSet;
    QVector<rbi::data::ColumnType> m_types;
    QString m_leadingColumn;
    QVector<int> m_used;
    bool m_restrict = false;

    // With a leading column: the value of the first row, whose rows come
    // straight from the data set (m_direct); then the rows of each other
    // value, in the order the values are given back, and the row being read.
    struct Bucket;
    int m_keyColumn = -1;
    QString m_firstKey;
    bool m_direct = false;
    QHash<QString, Bucket *> m_bucketOf;
    std::vector<std::unique_ptr<Bucket>> m_buckets;
    qint64 m_rowsSpilled = 0;
    bool m_spilled = false;
    size_t m_bucket = 0;
    qint64 m_left = 0; // rows of the current bucket not yet read
    QVector<int> m_spilledColumns; // the columns kept, in file order
    QVector<int> m_positionOf; // column -> position in a kept row, or -1
    std::vector<QVariant> m_row;
};

} // namespace rbi::output::xlsx
