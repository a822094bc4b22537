#pragma once
// LookupComboBox: a drop-down list over the rows of a DataSet (the "dbl..."
// lookup lists). It shows listField and its value is the keyField of the
// chosen row. The items follow the data set: they are reloaded whenever it is
// opened, refreshed or filtered.
//
// keyValue() is null until something is chosen. Windows that need "nothing
// chosen" as a value store -1 with setKeyValue(-1) (their "Limpiar" button);
// any key that matches no row shows an empty box and is kept as the value.

#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    void setLookup(rbi::data::DataSet *listSource, const QString &keyField, const QString &listField);
    rbi::data::DataSet *listSource() const;
    QString keyField() const;
    QString listField() const;

    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);

    // Reloads the items from the data set (done automatically on its reset).
    void reload();

signals:
    void keyValueChanged(const QVariant &key);

private:
    void onActivated(int index);
    int indexOfKey(const QVariant &key) const; // the item of this key, -1 when none
    QPointer<rbi::data::DataSet> m_source;
    QString m_keyField;
    QString m_listField;
    QVariant m_keyValue;
};

} // namespace rbi::ui
