#pragma once
// ScopedTransaction: a transaction on a shared connection that ends only if
// this object began it.
//
// The planning windows (budgets, profiles) and a paste into a grid write on
// the OLE DB connection that every window of the program shares. begin()
// starts a transaction only when none is open and remembers whether it did; commit() and rollback() end the transaction
// only when this object began it, so a window never commits or undoes work
// that another window has pending. Destroying the object while it still
// holds its transaction rolls it back (a window closed in the middle of an
// edit leaves nothing half-written).

namespace rbi::data {

class Connection;

class ScopedTransaction {
public:
    explicit ScopedTransaction(Connection &connection);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    // Begins a transaction when the connection has none open; returns whether
    // this object holds one afterwards (begun now or before).
    bool begin();
    // Whether this object began the transaction that is open now.
    bool owns() const;
    // Commit / roll back the transaction this object began; nothing otherwise.
    void commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_owned = false;
};

} // namespace rbi::data
