#pragma once
// ExportGrid: a data grid over a DataSet with a fixed column list, that can
// write every row of the data set to a spreadsheet file without needing a
// spreadsheet application.
//
// exportToXlsx(path) writes one sheet: the heading lines when the window
// gave them (title, filters, date; the first one large and bold), a blank
// row, then a header row with the column captions (bold, filled, frozen,
// with a filter, repeated on every printed page) and one row per data row;
// numbers stay numbers, dates stay dates (dd/mm/yyyy), texts stay texts, and
// each column is as wide as its content. The file is replaced only when it
// has been written whole; errors raise rbi::Error with a Spanish message.
// The window may keep the grid hidden.
//
// The rows stream from the data set to the file as they are read (give a
// hidden grid a uniDirectional data set: then nothing of the result stays in
// memory). A result longer than a sheet continues on "Hoja2", "Hoja3"...
// of the same workbook, each with the heading and the header row;
// sheetCount() tells how many sheets the last export wrote. Pages print
// landscape on letter paper, as wide as one page.

#include "data/dataset.h"
#include "data/datasetmodel.h"

#include <QTableView>
#include <QVector>

namespace rbi::output {

class ExportGrid : public QTableView {
    Q_OBJECT
public:
    explicit ExportGrid(QWidget *parent = nullptr);
    ~ExportGrid() override;

    void setDataSet(rbi::data::DataSet *dataSet, const QVector<rbi::data::GridColumn> &columns);
    rbi::data::DataSet *dataSet() const;
    const QVector<rbi::data::GridColumn> &columns() const;

    // Lines written above the column headers (none by default).
    void setHeading(const QStringList &lines);
    QStringList heading() const { return m_heading; }

    // Writes path whole or not at all (data::AtomicFile); the path written
    // (a free name beside it when another program holds path open).
    QString exportToXlsx(const QString &path);

    // Rows per sheet, header included (the spreadsheet's limit unless a test
    // sets a smaller one).
    void setRowLimit(int rows);
    int rowLimit() const;
    int sheetCount() const;

private:
    rbi::data::DataSet *m_dataSet = nullptr;
    QVector<rbi::data::GridColumn> m_columns;
    rbi::data::DataSetModel *m_model = nullptr;
    int m_rowLimit = 1048576;
    int m_sheetCount = 0;
    QStringList m_heading;
};

} // namespace rbi::output
