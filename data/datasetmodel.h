#pragma once
// An item model over a DataSet so that grids can show and edit it. Columns
// are a fixed list (field, header); editing a cell puts the data set in
// Edit state and assigns the field; moving to another row posts it.

#include "data/dataset.h"

#include <QAbstractTableModel>
#include <QVector>

namespace rbi::data {

struct GridColumn {
    QString field;
    QString header;
    bool readOnly = false;
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QVector<GridColumn> columns = {}, QObject *parent = nullptr);
    ~DataSetModel() override;
    DataSet *dataSet() const;
    const QVector<GridColumn> &columns() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::data
