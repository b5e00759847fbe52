#include "store/OnlineBackup.h"

#include "store/MemoryMap.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace store {

namespace {

// An error of the engine about one file: the operation in place of an SQL text, so that the
// clerk is told its cause in a sentence of ours before the engine's own words.
StoreError engineError(int code, const QString& file, const QString& message, const char* operation)
{
    StoreError error(code, QStringLiteral("%1: %2").arg(file, message), QString::fromLatin1(operation));
    error.setFile(file);
    return error;
}

// A connection of its own to one file, closed on every way out.
class Connection {
public:
    Connection(const QString& file, int flags, int busyMs)
    {
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
            sqlite3_close(m_db);
            m_db = nullptr;
            throw engineError(rc, file, message, "open");
        }
        sqlite3_busy_timeout(m_db, busyMs);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    int errorCode() const { return sqlite3_extended_errcode(m_db); }

private:
    sqlite3* m_db = nullptr;
};

// A file on a disk of this machine is read through a memory map instead of a read call per page.
void mapForReading(const Connection& db, const QString& file)
{
    if (!mayMapFilesIn(QFileInfo(file).absolutePath()))
        return;
    const QByteArray pragma = "PRAGMA mmap_size=" + QByteArray::number(MappedBytes);
    sqlite3_exec(db.handle(), pragma.constData(), nullptr, nullptr, nullptr);
}

} // namespace

void OnlineBackup::copy(const QString& source, const QString& target, int busyMs)
{
    Connection from(source, SQLITE_OPEN_READONLY, busyMs);
    Connection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs);
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        throw engineError(to.errorCode(), target, to.error(), "backup");
    // All pages in one step: one read transaction on the source, so one consistent state. A writer
    // in the middle of its commit makes the step wait (busy handler) and then try again.
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const int code = to.errorCode() != SQLITE_OK ? to.errorCode() : rc;
        throw engineError(code, (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR ? target : source,
                          QString::fromUtf8(sqlite3_errstr(rc)), "backup");
    }
}

QString OnlineBackup::integrityCheck(const QString& file)
{
    try {
        Connection db(file, SQLITE_OPEN_READONLY, 5000);
        // The check looks every index entry up in its table, page after page at random: through a
        // memory map, not a read call for each page, where the copy lies on a disk of this machine.
        mapForReading(db, file);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check(20)", -1, &q, nullptr) != SQLITE_OK)
            return db.error();
        QStringList findings;
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW)
            findings << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE)
            return db.error();
        return findings.isEmpty() ? db.error() : findings.join('\n');
    } catch (const StoreError& e) {
        return e.message();
    }
}

OnlineBackup::Marks OnlineBackup::marks(const QString& file)
{
    Connection db(file, SQLITE_OPEN_READONLY, 5000);
    const auto read = [&](const char* pragma) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db.handle(), pragma, -1, &q, nullptr) != SQLITE_OK)
            throw StoreError(db.errorCode(), QStringLiteral("%1: %2").arg(file, db.error()));
        const qint64 value = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
        sqlite3_finalize(q);
        return value;
    };
    Marks m;
    m.applicationId = read("PRAGMA application_id");
    m.userVersion = read("PRAGMA user_version");
    return m;
}

bool OnlineBackup::hasTable(const QString& file, const QString& table)
{
    try {
        Connection db(file, SQLITE_OPEN_READONLY, 5000);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db.handle(),
                               "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1, &q,
                               nullptr)
            != SQLITE_OK)
            return false;
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(q) == SQLITE_ROW;
        sqlite3_finalize(q);
        return found;
    } catch (const StoreError&) {
        return false;
    }
}

QList<QVariantList> OnlineBackup::readRows(const QString& file, const QString& sql)
{
    Connection db(file, SQLITE_OPEN_READONLY, 5000);
    sqlite3_stmt* q = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &q, nullptr) != SQLITE_OK)
        throw StoreError(db.errorCode(), QStringLiteral("%1: %2").arg(file, db.error()), sql);
    QList<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(q); ++i) {
            switch (sqlite3_column_type(q, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(q, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(q, i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, i))));
            }
        }
        rows << row;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE)
        throw StoreError(db.errorCode(), QStringLiteral("%1: %2").arg(file, db.error()), sql);
    return rows;
}

} // namespace store
