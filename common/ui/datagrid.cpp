/*
 * Binds a QTableView to a DataSet through a DataSetModel and drives the data set's edit cycle from
 * grid events. The data set's currentRowChanged and reset move the grid (followDataSet), while the
 * grid's currentChanged posts a pending edit and then moves the data set; the following flag marks
 * moves made by code so that currentChanged does not act on them. Opening a cell editor starts
 * Edit state, Escape with nothing changed cancels it, and a static list of the live grids lets the
 * navigator commit or discard the editors of every grid showing one data set.
 */
#include "common/ui/datagrid.h"

#include "common/ui/gridclipboard.h"
#include "common/ui/numberdelegate.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace rbi::ui {

using data::DataSet;

struct DataGrid::Private {
    QPointer<DataSet> dataSet;
    data::DataSetModel *model = nullptr;
    QList<QMetaObject::Connection> connections;
    bool following = false; // the grid is being moved to the data set's row
    // Kept apart from the edit triggers because keyPressEvent and typeText check it to refuse
    // Insert, Ctrl+Delete and typed values.
    bool readOnly = false;
};

namespace {

bool isEditing(const DataSet *ds)
{
    return ds && (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert);
}

// Every grid alive, so that the navigator can reach the editors of the grids
// that show its data set.
QList<DataGrid *> &allGrids()
{
    // Each grid adds itself in its constructor and removes itself in its destructor, so the list
    // holds only live grids.
    static QList<DataGrid *> grids;
    return grids;
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , d(std::make_unique<Private>())
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setTabKeyNavigation(true);
    new GridClipboard(this);
    allGrids().append(this);
}

DataGrid::~DataGrid()
{
    allGrids().removeAll(this);
    for (const auto &c : d->connections)
        disconnect(c);
}

void DataGrid::setDataSet(DataSet *dataSet, const QVector<data::GridColumn> &columns)
{
    for (const auto &c : d->connections)
        disconnect(c);
    d->connections.clear();
    // The old model is deleted only after setModel has switched the view to the new one, so the
    // view never holds a freed model.
    auto *old = d->model;
    d->model = nullptr;
    d->dataSet = dataSet;
    if (dataSet) {
        d->model = new data::DataSetModel(dataSet, columns, this);
        setModel(d->model);
        d->connections << connect(dataSet, &DataSet::currentRowChanged, this, [this] { followDataSet(); })
                       << connect(dataSet, &DataSet::reset, this, [this] { followDataSet(); });
        // Puts the current cell on the data set's current row right away, not only at the data
        // set's next move.
        followDataSet();
    } else {
        setModel(nullptr);
    }
    delete old;
}

DataSet *DataGrid::dataSet() const
{
    return d->dataSet;
}
data::DataSetModel *DataGrid::dataSetModel() const
{
    return d->model;
}

QString DataGrid::selectedField() const
{
    if (!d->model || d->model->columns().isEmpty())
        return {};
    // With no current cell, or one beyond the columns, the first column's field is reported.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (column < 0 || column >= d->model->columns().size())
        column = 0;
    return d->model->columns().at(column).field;
}

bool DataGrid::setSelectedField(const QString &field)
{
    if (!d->model)
        return false;
    const auto &cols = d->model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols.at(c).field.compare(field, Qt::CaseInsensitive) == 0) {
            const int row = currentIndex().isValid() ? currentIndex().row() : 0;
            // Selection signals are blocked and following is set, so changing the column here
            // neither posts an edit nor moves the data set.
            const QSignalBlocker guard(selectionModel());
            d->following = true;
            setCurrentIndex(d->model->index(qMax(0, row), c));
            d->following = false;
            return true;
        }
    }
    return false;
}

void DataGrid::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::isReadOnly() const
{
    return d->readOnly;
}

bool DataGrid::postPending()
{
    if (!isEditing(d->dataSet))
        return true;
    return guarded([this] { d->dataSet->post(); });
}

QWidget *DataGrid::openEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    const QModelIndex index = currentIndex();
    if (index.isValid())
        if (QWidget *w = indexWidget(index))
            return w;
    // Cell editors are children of the viewport; a closed one is hidden
    // until it is deleted.
    for (QWidget *w : viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(viewport()) && !w->isHidden())
            return w;
    return nullptr;
}

bool DataGrid::commitEditor()
{
    QWidget *editor = openEditor();
    if (!editor)
        return true;
    QAbstractItemDelegate *delegate = itemDelegateForColumn(currentIndex().column());
    if (!delegate)
        delegate = itemDelegate();
    if (auto *numbers = qobject_cast<NumberDelegate *>(delegate); numbers && !numbers->editorAccepts(editor))
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::discardEditor()
{
    if (QWidget *editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool DataGrid::commitEditorsOf(const DataSet *dataSet)
{
    bool ok = true;
    // A copy of the list is walked; every grid showing the data set is tried even after one fails,
    // and a null data set matches no grid.
    for (DataGrid *grid : QList<DataGrid *>(allGrids()))
        if (dataSet && grid->d->dataSet == dataSet)
            ok = grid->commitEditor() && ok;
    return ok;
}

void DataGrid::discardEditorsOf(const DataSet *dataSet)
{
    for (DataGrid *grid : QList<DataGrid *>(allGrids()))
        if (dataSet && grid->d->dataSet == dataSet)
            grid->discardEditor();
}

void DataGrid::typeText(const QString &field, const QString &text)
{
    DataSet *ds = d->dataSet;
    if (!ds || !d->model || d->readOnly)
        throw Error(QStringLiteral("La rejilla no se puede modificar."));
    const auto &cols = d->model->columns();
    int column = -1;
    for (int c = 0; c < cols.size() && column < 0; ++c)
        if (cols.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    // The row is the data set's current record, not the grid's current cell; an unknown field or a
    // column the model does not flag as editable raises the named-field error.
    const int row = ds->recNo();
    const QModelIndex index = column >= 0 && row >= 0 ? d->model->index(row, column) : QModelIndex();
    if (!index.isValid() || !(d->model->flags(index) & Qt::ItemIsEditable))
        throw Error(QStringLiteral("El campo %1 no se puede modificar en esta pantalla.").arg(field));
    QAbstractItemDelegate *delegate = itemDelegateForColumn(column);
    QVariant value = text;
    // Only a NumberDelegate converts the text; any other column receives the string as typed.
    if (auto *numbers = qobject_cast<NumberDelegate *>(delegate))
        value = numbers->valueOf(text, index);
    // The data set is put into Edit state before the value is set, as a cell editor on a browsed
    // row would.
    ds->edit();
    ds->setValue(cols.at(column).field, value);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    DataSet *ds = d->dataSet;
    // An open editor is an edit in progress: the navigator offers to save it.
    if (opened && state() == QAbstractItemView::EditingState && ds && ds->isActive() && !isEditing(ds)
        && index.row() == ds->recNo())
        guarded([ds] { ds->edit(); });
    return opened;
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Escape in an editor that changed nothing leaves no edit behind.
    DataSet *ds = d->dataSet;
    if (hint == QAbstractItemDelegate::RevertModelCache && ds && ds->isActive() && isEditing(ds) && !ds->isModified())
        guarded([ds] { ds->cancel(); });
}

// Moves the grid's current cell to the data set's current row, keeping the column.
void DataGrid::followDataSet()
{
    if (!d->model || !d->dataSet)
        return;
    // An inactive data set gives row -1, so the grid is left alone; so is a row the model does not
    // have.
    const int row = d->dataSet->isActive() ? d->dataSet->recNo() : -1;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row < 0 || row >= d->model->rowCount())
        return;
    if (currentIndex().row() == row)
        return;
    d->following = true;
    setCurrentIndex(d->model->index(row, qMax(0, column)));
    d->following = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A refused text keeps its cell current and its editor open.
    if (!d->following && previous.isValid() && current != previous) {
        if (QWidget *editor = openEditor()) {
            auto *numbers = qobject_cast<NumberDelegate *>(itemDelegateForColumn(previous.column()));
            if (numbers && !numbers->editorAccepts(editor)) {
                d->following = true;
                // NoUpdate restores the current index without touching the selection, and
                // following keeps this step back from being treated as a user move.
                selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
                d->following = false;
                editor->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    QTableView::currentChanged(current, previous);
    // Moves made by code, invalid indexes and moves within the data set's current row end here:
    // only a change of row reaches the post.
    if (d->following || !d->dataSet || !d->dataSet->isActive() || !current.isValid())
        return;
    if (current.row() == d->dataSet->recNo())
        return;
    // Leaving an edited row posts it; a refused post keeps the grid on it.
    if (!postPending()) {
        // Example: with row 3 being edited, a click on row 5 whose post fails puts the cell back
        // on row 3 in the clicked column, and the data set stays on row 3.
        const int back = d->dataSet->recNo();
        if (back >= 0 && back < d->model->rowCount()) {
            d->following = true;
            setCurrentIndex(d->model->index(back, current.column()));
            d->following = false;
        }
        return;
    }
    const int row = current.row();
    // After a successful post the data set follows the grid; its currentRowChanged then finds the
    // grid already on that row.
    guarded([this, row] { d->dataSet->moveTo(row); });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *ds = d->dataSet;
    if (ds && ds->isActive()) {
        // Escape outside Edit and Insert falls through to the table view.
        if (event->key() == Qt::Key_Escape && isEditing(ds)) {
            guarded([ds] { ds->cancel(); });
            event->accept();
            return;
        }
        if (!d->readOnly && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            // A pending edit is posted first; when that fails no row is inserted, and the key is
            // consumed either way.
            if (postPending())
                guarded([ds] { ds->insert(); });
            event->accept();
            return;
        }
        if (!d->readOnly && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            // An empty data set is never asked about, and answering No leaves the row in place.
            if (!ds->isEmpty() && askYesNo(QStringLiteral("¿Borrar registro?")))
                guarded([ds] { ds->deleteRecord(); });
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace rbi::ui
