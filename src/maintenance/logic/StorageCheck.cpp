/*
 * Inspects a database file through a private read-only SQLite connection. ReadOnlyConnection keeps
 * the open result so that error() can report either the connection's message or the open code's
 * text. checkDatabaseMark reads the application id and whether any table exists.
 * checkDatabaseIntegrity runs the integrity check and condenses its lines. checkDatabaseFile runs
 * the integrity check only when the mark check left the file readable.
 */
#include "maintenance/logic/StorageCheck.h"

#include <QFile>
#include <sqlite3.h>

namespace kzp {

namespace {

// The integrity check's own lines after the first few say little more.
constexpr int LinesShown = 5;

class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
    {
        // sqlite3_open_v2 usually sets m_db even when opening fails. The destructor therefore
        // closes it whatever m_rc is, and error() prefers its message.
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~ReadOnlyConnection() { sqlite3_close_v2(m_db); }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    bool opened() const { return m_rc == SQLITE_OK; }
    QString error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc)); }

    // The first column of every row of a query; false (with error()) when it fails.
    bool rows(const char* sql, QStringList& out, int limit)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        int rc;
        // Every row is stepped through so that a failure late in the result is still seen, but
        // only rows up to `limit` are kept.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (out.size() < limit)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

} // namespace

DatabaseHealth checkDatabaseMark(const QString& path, int mark)
{
    DatabaseHealth health;
    ReadOnlyConnection db(path);
    QStringList mine, tables;
    if (!db.opened() || !db.rows("PRAGMA application_id", mine, 1)
        || !db.rows("SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1", tables, 1)) {
        health.problems << QStringLiteral("Nie można odczytać bazy danych: %1.").arg(db.error());
        health.readable = false;
        return health;
    }
    const int found = mine.isEmpty() ? 0 : mine.first().toInt();
    // Application id 0 with no tables is accepted as a new, empty file. Example with mark 42:
    // found 0 and no tables passes, while found 0 with tables, or found 7, is refused.
    if (found != mark && (found != 0 || !tables.isEmpty())) {
        health.problems << QStringLiteral("Plik nie jest bazą danych programu (znak %1 zamiast %2).").arg(found).arg(mark);
        health.readable = false;
    }
    return health;
}

QStringList checkDatabaseIntegrity(const QString& path)
{
    ReadOnlyConnection db(path);
    QStringList integrity;
    // One line more than is shown is asked for, so that the message can tell whether the list was
    // cut.
    if (!db.opened() || !db.rows("PRAGMA integrity_check", integrity, LinesShown + 1))
        return {QStringLiteral("Nie można sprawdzić spójności bazy danych: %1.").arg(db.error())};
    if (integrity == QStringList{QStringLiteral("ok")})
        return {};
    const bool more = integrity.size() > LinesShown;
    if (more)
        integrity.removeLast();
    return {QStringLiteral("Baza danych jest uszkodzona: %1%2")
                .arg(integrity.join(QStringLiteral("; ")), more ? QStringLiteral(" ...") : QStringLiteral("."))};
}

DatabaseHealth checkDatabaseFile(const QString& path, int mark)
{
    DatabaseHealth health = checkDatabaseMark(path, mark);
    if (health.readable)
        health.problems << checkDatabaseIntegrity(path);
    return health;
}

} // namespace kzp
