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
//
// A typed value is never left behind in an open cell editor: opening one
// puts the data set in Edit state (so the record navigator offers to save),
// the navigator commits it before it acts, and commitEditor() does the same
// for the windows. A cell whose column rule (NumberDelegate) refuses the
// text keeps its editor, the focus and the current cell.
//
// Ctrl+C, Ctrl+V and the context menu copy and paste blocks of cells from
// and to a spreadsheet (GridClipboard, one per grid).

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

    // Stores the text of an open cell editor into the data set, as leaving
    // the cell does, and closes the editor. False when the column's rule
    // refused the text (told to the user; the editor stays open) or storing
    // it failed. True also when no editor is open.
    bool commitEditor();
    // Closes an open cell editor without storing its text.
    void discardEditor();
    // commitEditor() / discardEditor() on every grid that shows dataSet.
    static bool commitEditorsOf(const rbi::data::DataSet *dataSet);
    static void discardEditorsOf(const rbi::data::DataSet *dataSet);

    // Types text into field of the current row, as the cell's editor would:
    // through the column's rule when it has one (NumberDelegate), so every
    // way of typing checks the same. Raises rbi::Error with the rule's
    // message (naming the column) when it refuses the text; a field the grid
    // does not show or cannot edit raises too.
    void typeText(const QString &field, const QString &text);

    using QTableView::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataSet();
    QWidget *openEditor() const;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::ui
