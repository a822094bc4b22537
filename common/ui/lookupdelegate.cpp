/*
 * Edits a grid cell that holds a key. It offers a LookupComboBox over the lookup data set and
 * writes the picked key into the grid's data set directly, not through the item model. Each editor
 * is a new combo, set to the current row's key, and a pick is committed as soon as it is
 * activated.
 */
#include "common/ui/lookupdelegate.h"

#include "common/ui/lookupcombo.h"
#include "data/dataset.h"
#include "data/messages.h"

namespace rbi::ui {

using data::DataSet;

LookupDelegate::LookupDelegate(DataSet *rows, QString keyField, DataSet *lookup, QString lookupKey, QString listField,
                               QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rows(rows)
    , m_keyField(std::move(keyField))
    , m_lookup(lookup)
    , m_lookupKey(std::move(lookupKey))
    , m_listField(std::move(listField))
{ }

QWidget *LookupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new LookupComboBox(parent);
    combo->setLookup(m_lookup, m_lookupKey, m_listField);
    // The pick is the row's at once, whether or not Enter follows.
    auto *self = const_cast<LookupDelegate *>(this);
    // commitData makes the view call setModelData() at once. The const_cast is needed because
    // createEditor() is const, while the signal is emitted on the delegate.
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    return combo;
}

void LookupDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    // The key is read from the grid's data set, not from the model index.
    if (m_rows)
        static_cast<LookupComboBox *>(editor)->setKeyValue(m_rows->value(m_keyField));
}

void LookupDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    const QVariant key = static_cast<LookupComboBox *>(editor)->keyValue();
    // An invalid or null key means nothing was picked, so the row is left untouched.
    if (!m_rows || !key.isValid() || key.isNull())
        return;
    guarded([&] {
        // edit() is called only when the row is neither being edited nor inserted, so a row being
        // inserted stays an insert.
        if (m_rows->state() != DataSet::State::Edit && m_rows->state() != DataSet::State::Insert)
            m_rows->edit();
        m_rows->setValue(m_keyField, key);
    });
}

} // namespace rbi::ui
