#pragma once
// MasterLink: the master-detail adapter of a data set (the detail).
//
// The detail shows the rows whose detailField equals the master's current
// masterField: its statement gets the master's key as the parameter named
// after masterField (unless the window set that parameter itself), it is
// read again on every scroll of the master, and a row inserted in it gets
// the master's key.

#include "data/cursor.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace rbi::data {

class DataSet;

class MasterLink {
public:
    bool isSet() const { return !m_master.isNull(); }
    DataSet *master() const { return m_master.data(); }

    // " where <detailField> = :<masterField>" for a table read whole; empty
    // without a master.
    QString tableCondition() const;
    // Adds the master's current key to params (an empty master gives a null
    // of its key's type), unless params already name it.
    void fillKey(SqlParams &params) const;
    // The detail's value for detailField on a new row.
    const QString &detailField() const { return m_detailField; }
    QVariant masterKey() const;

    // Follows master from now on: reopen runs after each of its scrolls while
    // link still exists and still names that master.
    static void follow(const std::shared_ptr<MasterLink> &link, DataSet *master, const QString &masterField,
                       const QString &detailField, std::function<void()> reopen);

private:
    QPointer<DataSet> m_master;
    QString m_masterField;
    QString m_detailField;
};

} // namespace rbi::data
