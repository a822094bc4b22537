#include "common/ui/datagrid.h"

#include "data/dataset.h"
#include "data/messages.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace rbi::ui {

using data::DataSet;

struct DataGrid::Private {
    QPointer<DataSet> dataSet;
    data::DataSetModel *model = nullptr;
    QList<QMetaObject::Connection> connections;
    bool following = false;   // the grid is being moved to the data set's row
    bool readOnly = false;
};

namespace {

bool isEditing(const DataSet *ds)
{
    return ds && (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert);
}

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), d(std::make_unique<Private>())
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setTabKeyNavigation(true);
}

DataGrid::~DataGrid()
{
    for (const auto &c : d->connections)
        disconnect(c);
}

void DataGrid::setDataSet(DataSet *dataSet, const QVector<data::GridColumn> &columns)
{
    for (const auto &c : d->connections)
        disconnect(c);
    d->connections.clear();
    auto *old = d->model;
    d->model = nullptr;
    d->dataSet = dataSet;
    if (dataSet) {
        d->model = new data::DataSetModel(dataSet, columns, this);
        setModel(d->model);
        d->connections << connect(dataSet, &DataSet::currentRowChanged, this, [this] { followDataSet(); })
                       << connect(dataSet, &DataSet::reset, this, [this] { followDataSet(); });
        followDataSet();
    } else {
        setModel(nullptr);
    }
    delete old;
}

DataSet *DataGrid::dataSet() const { return d->dataSet; }
data::DataSetModel *DataGrid::dataSetModel() const { return d->model; }

QString DataGrid::selectedField() const
{
    if (!d->model || d->model->columns().isEmpty())
        return {};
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

bool DataGrid::isReadOnly() const { return d->readOnly; }

bool DataGrid::postPending()
{
    if (!isEditing(d->dataSet))
        return true;
    return guarded([this] { d->dataSet->post(); });
}

// Moves the grid's current cell to the data set's current row, keeping the column.
void DataGrid::followDataSet()
{
    if (!d->model || !d->dataSet)
        return;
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
    QTableView::currentChanged(current, previous);
    if (d->following || !d->dataSet || !d->dataSet->isActive() || !current.isValid())
        return;
    if (current.row() == d->dataSet->recNo())
        return;
    // Leaving an edited row posts it; a refused post keeps the grid on it.
    if (!postPending()) {
        const int back = d->dataSet->recNo();
        if (back >= 0 && back < d->model->rowCount()) {
            d->following = true;
            setCurrentIndex(d->model->index(back, current.column()));
            d->following = false;
        }
        return;
    }
    const int row = current.row();
    guarded([this, row] { d->dataSet->moveTo(row); });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *ds = d->dataSet;
    if (ds && ds->isActive()) {
        if (event->key() == Qt::Key_Escape && isEditing(ds)) {
            guarded([ds] { ds->cancel(); });
            event->accept();
            return;
        }
        if (!d->readOnly && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            if (postPending())
                guarded([ds] { ds->insert(); });
            event->accept();
            return;
        }
        if (!d->readOnly && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            if (!ds->isEmpty() && askYesNo(QStringLiteral("¿Borrar registro?")))
                guarded([ds] { ds->deleteRecord(); });
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace rbi::ui
