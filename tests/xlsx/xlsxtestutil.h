#pragma once
// Helpers for the spreadsheet tests: rows held in memory as a row source,
// template fixtures built by fixtures.py, and workbooks read back by
// readxlsx.py (openpyxl, independent of the engine).

#include "output/xlsx/rowsource.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace rbi::test {

class VectorRowSource : public rbi::output::xlsx::RowSource {
public:
    VectorRowSource(QStringList columns, QVector<QVariantList> rows)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    { }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns[column]; }
    void first() override
    {
        m_row = 0;
        ++m_firstCalls;
    }
    bool eof() const override { return m_row >= m_rows.size(); }
    void next() override { ++m_row; }
    QVariant value(int column) const override { return m_rows[m_row][column]; }
    int firstCalls() const { return m_firstCalls; }

private:
    QStringList m_columns;
    QVector<QVariantList> m_rows;
    qsizetype m_row = 0;
    int m_firstCalls = 0;
};

// Builds fixture `name` into `path`; fails the test on error.
bool makeFixture(const QString &name, const QString &path);
// The JSON readxlsx.py prints for the workbook at path (empty on failure);
// with values, the cached results of formulas instead of the formulas.
QJsonObject readWorkbook(const QString &path, bool values = false);
// One cell of a sheet in that JSON.
QJsonObject cellOf(const QJsonObject &workbook, const QString &sheet, const QString &cell);

} // namespace rbi::test
