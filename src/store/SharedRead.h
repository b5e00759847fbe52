#pragma once

struct sqlite3;
struct sqlite3_stmt;

// The shared read of the read scopes (ReadTransaction) of each connection; the store's own
// statement and transaction code calls these, nothing else does.
namespace store::shared_read {

void enterScope(sqlite3* db);
void leaveScope(sqlite3* db);
// Before a statement's first step: a query inside a read scope begins the shared read (when no
// transaction is open); any other statement ends it first.
void beforeStatement(sqlite3* db, sqlite3_stmt* statement);
// Ends the connection's shared read, if one is open: nothing was written in it.
void end(sqlite3* db);
// The transaction open on the connection is the shared read.
bool isOpen(sqlite3* db);
// The connection is closing.
void forget(sqlite3* db);

} // namespace store::shared_read
