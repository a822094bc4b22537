/*
 * Presents a DataSet as a table model for grids. Rows are the data set's records, and columns come
 * from a fixed list, or from every column of the open data set when that list is empty. Private
 * keeps the shown columns and, for each one, the data set column it reads. resolve() rebuilds both
 * when the model is built and, inside a model reset, on each structural signal. Reads go straight
 * to the data set by row and field index. An edit moves the data set to the row, puts it in Edit
 * state and assigns the field.
 */
#include "data/datasetmodel.h"

#include "data/fieldvalues.h"

#include <QPointer>

namespace rbi::data {

// State every method shares: columns and fieldIndex have the same length after each resolve(), and
// resolve() is the only place they change.
struct DataSetModel::Private {
    QPointer<DataSet> dataSet;
    QVector<GridColumn> given; // as the caller gave them (may be empty)
    QVector<GridColumn> columns; // shown: given, or every column of the open data set
    QVector<int> fieldIndex; // data set column of each shown column

    // Picks the shown columns, then maps each to its data set index. With no data set, or a name
    // the data set lacks, the index is -1, which data() answers with an empty value and flags()
    // with no edit. With no given columns and a closed data set, nothing is shown until a reset
    // after opening.
    void resolve()
    {
        columns = given;
        if (columns.isEmpty() && dataSet && dataSet->isActive())
            for (int c = 0; c < dataSet->columnCount(); ++c)
                columns.append({dataSet->columnName(c), dataSet->columnName(c), false});
        fieldIndex.clear();
        for (const GridColumn &gc : std::as_const(columns))
            fieldIndex.append(dataSet ? dataSet->columnIndex(gc.field) : -1);
    }
};

DataSetModel::DataSetModel(DataSet *dataSet, QVector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , d(std::make_unique<Private>())
{
    d->dataSet = dataSet;
    d->given = std::move(columns);
    d->resolve();
    // Structural changes reset the model: the data set changes first and
    // tells afterwards, so the rows are simply read again.
    auto resetAll = [this] {
        // Resolving between begin and end means views see the new columns with the new rows, e.g.
        // the columns of a data set that has just opened.
        beginResetModel();
        d->resolve();
        endResetModel();
    };
    connect(dataSet, &DataSet::reset, this, resetAll);
    connect(dataSet, &DataSet::rowInserted, this, resetAll);
    connect(dataSet, &DataSet::rowRemoved, this, resetAll);
    // A changed row repaints only its own cells, from column 0 to the last shown; a negative row
    // or an empty column list emits nothing.
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && !d->columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(d->columns.size()) - 1));
    });
}

DataSetModel::~DataSetModel() = default;

DataSet *DataSetModel::dataSet() const
{
    return d->dataSet;
}
const QVector<GridColumn> &DataSetModel::columns() const
{
    return d->columns;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A unidirectional data set, like a closed one, shows no rows at all.
    if (parent.isValid() || !d->dataSet || !d->dataSet->isActive() || d->dataSet->uniDirectional())
        return 0;
    return d->dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !d->dataSet || index.column() >= d->fieldIndex.size())
        return QVariant();
    const int field = d->fieldIndex[index.column()];
    if (field < 0)
        return QVariant();
    // The raw value serves editing; display goes through displayText, and Integer and Float
    // columns are aligned right.
    const QVariant v = d->dataSet->valueAt(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole: {
        const ColumnType t = d->dataSet->columnType(field);
        if (t == ColumnType::Integer || t == ColumnType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags check also refuses unmapped fields and read-only columns.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    DataSet *ds = d->dataSet;
    // Moving only when the row differs means successive cells on one row don't post it between
    // edits.
    if (ds->recNo() != index.row())
        ds->moveTo(index.row()); // posts the row being edited
    ds->edit();
    // The value is assigned by field name, not by the resolved index.
    ds->setValue(d->columns[index.column()].field, value);
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.column() >= d->columns.size())
        return f;
    const GridColumn &gc = d->columns[index.column()];
    // A cell is editable only when neither the grid column nor the data set marks the field
    // read-only and it maps to a data set column.
    if (!gc.readOnly && d->dataSet && !d->dataSet->isReadOnlyColumn(gc.field) && d->fieldIndex[index.column()] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < d->columns.size() ? QVariant(d->columns[section].header) : QVariant();
    // Vertical headers number rows from 1: row 0 shows 1.
    return section + 1;
}

} // namespace rbi::data
