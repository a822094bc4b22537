/*
 * Each end call checks owns(), which needs the flag, a live connection and an open transaction,
 * and clears the flag before acting, so a commit or rollback that throws is never repeated by the
 * destructor.
 */
#include "data/transactionguard.h"

#include "data/connection.h"

namespace rbi::data {

TransactionGuard::TransactionGuard(Connection &connection)
    : m_connection(connection)
{ }

TransactionGuard::~TransactionGuard()
{
    try {
        rollback();
    } catch (...) {
        // A lost connection has nothing left to undo.
    }
}

bool TransactionGuard::begin()
{
    if (owns())
        return true;
    // A stale flag from a transaction that ended elsewhere is dropped before looking for another
    // window's open transaction.
    m_owned = false;
    if (m_connection.inTransaction())
        return false;
    m_connection.beginTrans();
    m_owned = true;
    return true;
}

bool TransactionGuard::owns() const
{
    return m_owned && m_connection.isConnected() && m_connection.inTransaction();
}

void TransactionGuard::commit()
{
    if (!owns()) {
        m_owned = false;
        return;
    }
    m_owned = false;
    m_connection.commitTrans();
}

void TransactionGuard::rollback()
{
    if (!owns()) {
        m_owned = false;
        return;
    }
    m_owned = false;
    m_connection.rollbackTrans();
}

} // namespace rbi::data
