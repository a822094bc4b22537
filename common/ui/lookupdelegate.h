#pragma once
// LookupDelegate: the cell editor of a data grid column that holds a key
// shown by name: a drop-down list (LookupComboBox) over the rows of a lookup
// data set, showing its listField. The pick is stored at once, as keyField
// of the grid's current row (putting its data set in Edit state), whether or
// not Enter follows: a save right after the pick stores it. Closing the list
// without a pick changes nothing.
//
//   grid->setItemDelegateForColumn(0, new LookupDelegate(members, "USUARIOID",
//       users, "usuarioid", "usr_nombre", grid));

#include <QPointer>
#include <QStyledItemDelegate>

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

class LookupDelegate : public QStyledItemDelegate {
public:
    // rows: the grid's data set, whose keyField the pick sets; lookup: the
    // rows listed, by lookupKey and shown by listField.
    LookupDelegate(rbi::data::DataSet *rows, QString keyField, rbi::data::DataSet *lookup, QString lookupKey,
                   QString listField, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QPointer<rbi::data::DataSet> m_rows;
    QString m_keyField;
    QPointer<rbi::data::DataSet> m_lookup;
    QString m_lookupKey;
    QString m_listField;
};

} // namespace rbi::ui
