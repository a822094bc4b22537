/*
 * MasterLink keeps the master and the two field names. follow() hooks the detail's reopen onto the
 * master's after-scroll. tableCondition() and fillKey() give the detail's statement its condition
 * and the parameter that condition names.
 */
#include "data/masterlink.h"

#include "data/dataset.h"

namespace rbi::data {

QString MasterLink::tableCondition() const
{
    if (!m_master)
        return QString();
    // Names are inserted as written: detailField IdPedido and masterField Id give " where IdPedido
    // = :Id".
    return QStringLiteral(" where ") + m_detailField + QStringLiteral(" = :") + m_masterField;
}

void MasterLink::fillKey(SqlParams &params) const
{
    if (!m_master)
        return;
    // The comparison ignores case: a window's parameter "id" counts as Id.
    for (const auto &p : params)
        if (p.first.compare(m_masterField, Qt::CaseInsensitive) == 0)
            return;
    const int key = m_master->columnIndex(m_masterField);
    const QVariant value = m_master->value(m_masterField);
    // An invalid value is replaced by a null typed like the master's key column.
    params.append({m_masterField, value.isValid() ? value : typedNull(m_master->columnType(key))});
}

QVariant MasterLink::masterKey() const
{
    // Call only while isSet(): the master is not checked here.
    return m_master->value(m_masterField);
}

void MasterLink::follow(const std::shared_ptr<MasterLink> &link, DataSet *master, const QString &masterField,
                        const QString &detailField, std::function<void()> reopen)
{
    link->m_master = master;
    link->m_masterField = masterField;
    link->m_detailField = detailField;
    if (!master)
        return;
    // The hook holds only a weak pointer, so it never keeps the link alive. After the link is
    // pointed at another master, or is destroyed, the old master's hook stays registered but does
    // nothing.
    std::weak_ptr<MasterLink> weak(link);
    QPointer<DataSet> expected(master);
    master->addAfterScroll([weak, expected, reopen = std::move(reopen)](DataSet &m) {
        // Only while the detail still follows that master.
        const std::shared_ptr<MasterLink> alive = weak.lock();
        if (alive && alive->m_master == &m && expected == &m)
            reopen();
    });
}

} // namespace rbi::data
