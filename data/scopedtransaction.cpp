/*
 * Starts a transaction on the shared connection only when none is open, and commits or rolls back
 * only while owns() still holds, so a lost connection or a transaction ended elsewhere only clears
 * m_owned.
 */
#include "data/scopedtransaction.h"

#include "data/connection.h"

namespace rbi::data {

ScopedTransaction::ScopedTransaction(Connection &connection)
    : m_connection(connection)
{ }

ScopedTransaction::~ScopedTransaction()
{
    try {
        rollback();
    } catch (...) {
        // A lost connection has nothing left to undo.
    }
}

bool ScopedTransaction::begin()
{
    if (owns())
        return true;
    // Cleared first: a transaction open now was begun elsewhere, or this object's was lost.
    m_owned = false;
    if (m_connection.inTransaction())
        return false;
    m_connection.beginTrans();
    m_owned = true;
    return true;
}

bool ScopedTransaction::owns() const
{
    return m_owned && m_connection.isConnected() && m_connection.inTransaction();
}

void ScopedTransaction::commit()
{
    if (!owns()) {
        m_owned = false;
        return;
    }
    m_owned = false;
    m_connection.commitTrans();
}

void ScopedTransaction::rollback()
{
    if (!owns()) {
        m_owned = false;
        return;
    }
    m_owned = false;
    m_connection.rollbackTrans();
}

} // namespace rbi::data
