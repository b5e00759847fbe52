#include "store/ReadTransaction.h"

#include "store/Database.h"
#include "store/SharedRead.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>

namespace store {

namespace shared_read {

namespace {

struct State {
    int scopes = 0;
    bool open = false; // the transaction open on the connection is the shared read
};

// Per connection; the program runs on one thread.
QHash<sqlite3*, State>& states()
{
    static QHash<sqlite3*, State> byConnection;
    return byConnection;
}

// Only a query may run inside the shared read: PRAGMA, ATTACH and the transaction statements count
// as read-only to the engine too, but must not run there.
bool isQuery(sqlite3_stmt* statement)
{
    if (!sqlite3_stmt_readonly(statement))
        return false;
    const char* sql = sqlite3_sql(statement);
    if (!sql)
        return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    return strncasecmp(sql, "SELECT", 6) == 0 || strncasecmp(sql, "WITH", 4) == 0
           || strncasecmp(sql, "VALUES", 6) == 0;
}

} // namespace

void enterScope(sqlite3* db)
{
    if (db)
        ++states()[db].scopes;
}

void leaveScope(sqlite3* db)
{
    const auto found = states().find(db);
    if (found == states().end())
        return;
    if (--found->scopes > 0)
        return;
    end(db); // the last scope ends: so does its read (a write transaction open is left alone)
    states().remove(db);
}

void beforeStatement(sqlite3* db, sqlite3_stmt* statement)
{
    if (states().isEmpty())
        return;
    const auto found = states().find(db);
    if (found == states().end())
        return;
    State& state = *found;
    if (!isQuery(statement)) {
        end(db);
        return;
    }
    if (!state.open && sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        state.open = true;
}

void end(sqlite3* db)
{
    if (states().isEmpty())
        return;
    const auto found = states().find(db);
    if (found == states().end() || !found->open)
        return;
    found->open = false;
    if (sqlite3_get_autocommit(db))
        return;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool isOpen(sqlite3* db)
{
    if (states().isEmpty())
        return false;
    const auto found = states().constFind(db);
    return found != states().constEnd() && found->open;
}

void forget(sqlite3* db)
{
    states().remove(db);
}

} // namespace shared_read

ReadTransaction::ReadTransaction(Database& db) : m_handle(db.handle())
{
    shared_read::enterScope(m_handle);
}

ReadTransaction::~ReadTransaction()
{
    shared_read::leaveScope(m_handle);
}

} // namespace store
