#pragma once
// DataGrid: the data-aware grid (the standard data grid). It shows a DataSet
// through a DataSetModel and keeps the grid's current row and the data set's
// current row in step.
//
// Editing follows the data set: typing in a cell puts the data set in Edit
// state; moving to another row posts the pending edit (a failed post keeps
// the grid on the edited row and shows the error); Escape cancels it.
// Insert inserts a row, Ctrl+Delete deletes the current row after asking.
// Errors raised by the data set (refusals of the window's handlers, database
// errors) are shown in the standard error box.

#include "data/datasetmodel.h"

#include <QPointer>
#include <QTableView>

namespace rbi::ui {

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Shows dataSet with these columns (empty: every column of the data set,
    // headed by its name). nullptr unbinds.
    void setDataSet(rbi::data::DataSet *dataSet, const QVector<rbi::data::GridColumn> &columns = {});
    rbi::data::DataSet *dataSet() const;
    rbi::data::DataSetModel *dataSetModel() const;

    // The field name of the selected column ("" when none): what the main
    // window's search button looks for.
    QString selectedField() const;
    // Selects the column of this field; false when the grid has none.
    bool setSelectedField(const QString &field);

    // A read-only grid never edits, inserts or deletes.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Posts a pending edit of the data set (guarded). False when it failed.
    bool postPending();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataSet();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::ui
