#pragma once

struct sqlite3;

namespace store {

class Database;

// Reads that belong together (a walk over rows, a statement, a page of a grid, a window's opening)
// share one read transaction: without it SQLite takes and drops its shared lock, and checks the file
// for changes, around every statement.
//
// The transaction is begun by the first read inside the scope and ends with the outermost scope.
// Inside a write transaction the scope does nothing. Anything that writes (a statement that is not a
// plain read, a Transaction, any Database::exec) ends the shared read first, so a write is never held
// back inside it and is committed as it would be without the scope; the next read begins a new one,
// which sees what was written. The scope lives on the stack of the code that reads: it never outlives
// the event that opened it, so another process that writes is never kept waiting for long.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* m_handle;
};

} // namespace store
