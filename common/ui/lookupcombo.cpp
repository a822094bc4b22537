/*
 * A combo box whose items are the rows of a DataSet: it shows one column and keeps another
 * column's value as the key. m_keyValue is the value that counts. setKeyValue() stores it even
 * when no item matches, reload() rebuilds the items on each reset of the source and selects the
 * kept key again, and a user's pick updates it. keyValueChanged fires only when the key changes,
 * compared as trimmed text. Index changes made in code have their signals blocked.
 */
#include "common/ui/lookupcombo.h"

#include "data/dataset.h"

namespace rbi::ui {

using data::DataSet;

namespace {

// Two nulls are the same key, and a null never equals a non-null. Otherwise the values are
// compared as trimmed text, so the int 5 and "5  " are the same key.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

LookupComboBox::LookupComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &LookupComboBox::onActivated);
}

void LookupComboBox::setLookup(DataSet *listSource, const QString &keyField, const QString &listField)
{
    // The old source is disconnected first so that its resets no longer reload this box. The
    // QPointer becomes null if the data set is destroyed.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = listSource;
    m_keyField = keyField;
    m_listField = listField;
    if (listSource)
        connect(listSource, &DataSet::reset, this, &LookupComboBox::reload);
    reload();
}

DataSet *LookupComboBox::listSource() const
{
    return m_source;
}
QString LookupComboBox::keyField() const
{
    return m_keyField;
}
QString LookupComboBox::listField() const
{
    return m_listField;
}

QVariant LookupComboBox::keyValue() const
{
    return m_keyValue;
}

void LookupComboBox::setKeyValue(const QVariant &key)
{
    const bool changed = !sameKey(key, m_keyValue);
    m_keyValue = key;
    {
        // Signals are blocked so that setting the index emits none of QComboBox's own signals;
        // only keyValueChanged reports a change.
        const QSignalBlocker blocker(this);
        setCurrentIndex(indexOfKey(key));
    }
    if (changed)
        emit keyValueChanged(m_keyValue);
}

void LookupComboBox::reload()
{
    {
        const QSignalBlocker blocker(this);
        clear();
        // Items come only from an open, non-empty data set in which both columns are found; in any
        // other case the box stays empty.
        if (m_source && m_source->isActive() && !m_source->isEmpty()) {
            const int keyColumn = m_source->columnIndex(m_keyField);
            const int listColumn = m_source->columnIndex(m_listField);
            if (keyColumn >= 0 && listColumn >= 0) {
                const int rows = m_source->recordCount();
                for (int row = 0; row < rows; ++row)
                    addItem(m_source->valueAt(row, listColumn).toString().trimmed(), m_source->valueAt(row, keyColumn));
            }
        }
    }
    // Show the kept key again when it is among the new rows.
    const QSignalBlocker blocker(this);
    // When the kept key is not among the rows, the index is -1 and the box shows nothing, but
    // m_keyValue is left as it was.
    setCurrentIndex(indexOfKey(m_keyValue));
}

int LookupComboBox::indexOfKey(const QVariant &key) const
{
    // A null key matches no item, not even one whose data is null, so it gives -1.
    for (int i = 0; i < count() && !key.isNull(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

void LookupComboBox::onActivated(int index)
{
    if (index < 0)
        return;
    // The key is the item's data, i.e. the keyField value that reload() stored with it.
    const QVariant key = itemData(index);
    if (!sameKey(key, m_keyValue)) {
        m_keyValue = key;
        emit keyValueChanged(m_keyValue);
    }
}

} // namespace rbi::ui
