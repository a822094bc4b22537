#pragma once
// Reads a DataSet as a RowSource. Numbers that the driver hands over as text
// (decimal columns of some ODBC drivers) are given back as numbers, so that
// they land in the spreadsheet as numbers.

#include "data/dataset.h"
#include "output/xlsx/rowsource.h"

#include <QVector>

namespace rbi::output::xlsx {

class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(rbi::data::DataSet *dataSet);

    int columnCount() const override;
    QString columnName(int column) const override;
    void useColumns(const QVector<int> &columns) override;
    void first() override;
    bool eof() const override;
    void next() override;
    QVariant value(int column) const override;

private:
    rbi::data::DataSet *m_dataSet;
    QVector<rbi::data::ColumnType> m_types;
    QVector<int> m_used;
    bool m_restrict = false;
};

} // namespace rbi::output::xlsx
