#pragma once
// TransactionGuard: owns a transaction on a connection only when none is
// open, and ends only the transaction it began.
//
// Every window of the program shares the suite connection, so a window that
// writes (the planning windows, the profiles, a paste into a grid, the
// window register) may find a transaction another window has pending.
// begin() starts one only when none is open and remembers whether it did;
// commit() and rollback() end the transaction only when this guard began
// it, so a window never commits or undoes another window's work (its own
// rows then join that transaction, and its owner ends it). Destroying the
// guard while it still holds its transaction rolls it back: a window closed
// in the middle of an edit, or a failure that skips the commit, leaves
// nothing half-written.

namespace rbi::data {

class Connection;

class TransactionGuard {
public:
    explicit TransactionGuard(Connection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Begins a transaction when the connection has none open; returns whether
    // this guard holds one afterwards (begun now or before).
    bool begin();
    // Whether this guard began the transaction that is open now.
    bool owns() const;
    // Commit / roll back the transaction this guard began; nothing otherwise.
    void commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_owned = false;
};

} // namespace rbi::data
