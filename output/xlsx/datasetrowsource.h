#pragma once
// Reads a DataSet as a RowSource. Numbers that the driver hands over as text
// (decimal columns of some ODBC drivers) are given back as numbers, so that
// they land in the spreadsheet as numbers.
//
// With a leading column, the rows come stably ordered by that column first
// and in the data set's own order within each of its values: a report whose
// statement is ordered by company can so keep the rows of each currency
// together, for a total per currency.

#include "data/dataset.h"
#include "output/xlsx/rowsource.h"

#include <QVariantList>
#include <QVector>

namespace rbi::output::xlsx {

class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(rbi::data::DataSet *dataSet, const QString &leadingColumn = {});

    int columnCount() const override;
    QString columnName(int column) const override;
    void useColumns(const QVector<int> &columns) override;
    void first() override;
    bool eof() const override;
    void next() override;
    QVariant value(int column) const override;

private:
    QVariant converted(const QVariant &value, int column) const;

    rbi::data::DataSet *m_dataSet;
    QVector<rbi::data::ColumnType> m_types;
    QString m_leadingColumn;
    // With a leading column: every row read (the data set may stream, so it
    // is read once through) and the order they are given back in.
    QVector<QVariantList> m_rows;
    QVector<int> m_order;
    int m_position = 0;
    QVector<int> m_used;
    bool m_restrict = false;
};

} // namespace rbi::output::xlsx
