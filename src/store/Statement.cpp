/*
 * Wraps one prepared SQLite statement: the constructor prepares it and throws a StoreError built
 * from the connection's last error, the bind methods turn Qt values into SQLite values, step runs
 * it row by row and the column methods read the current row. Before the first step of each run,
 * step hands the statement to shared_read::beforeStatement, so a query inside a read scope begins
 * the shared read and any other statement ends it. The object owns its sqlite3_stmt: moves hand it
 * over and leave null behind, and only a non-null handle is finalized.
 */
#include "store/Statement.h"

#include "store/SharedRead.h"
#include "store/StoreError.h"

#include <QDate>
#include <QRegularExpression>
#include <sqlite3.h>

namespace store {

// An empty string comes back when there is no connection. For "SELECT * FROM f2.x" the schema is
// f2 and its file is returned; SQL naming no schema uses main.
QString databaseFileOf(sqlite3* db, const QString& sql)
{
    if (!db)
        return QString();
    // The first schema the statement names (attached folders are f1, f2, ...), else the main one.
    static const QRegularExpression schema(QStringLiteral("\\b(main|f\\d+)\\s*\\."));
    const QRegularExpressionMatch m = schema.match(sql);
    const QByteArray name = m.hasMatch() ? m.captured(1).toUtf8() : QByteArray("main");
    // sqlite3_db_filename gives null for a schema that is not attached and an empty string for a
    // temporary or in-memory database; both fall back to the main file.
    const char* file = sqlite3_db_filename(db, name.constData());
    if (!file || !*file)
        file = sqlite3_db_filename(db, "main");
    return file ? QString::fromUtf8(file) : QString();
}

StoreError storeError(sqlite3* db, const QString& sql)
{
    // The code and message are read here, straight after the failing call, so they describe that
    // call.
    StoreError error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), sql);
    error.setFile(databaseFileOf(db, sql));
    return error;
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is prepared, since the tail pointer is not used. When
    // preparation fails the constructor throws, so no object is left to finalize.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throw storeError(db, sql);
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql))
{
    // Only one of the two objects may finalize the handle; m_db may stay shared because it is not
    // owned.
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this check a self-move would finalize its own statement and keep the dangling
    // pointer.
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw storeError(m_db, m_sql);
}

Statement& Statement::bind(int index, const QVariant& value)
{
    // Both an invalid and a null variant bind NULL, and this is tested before the type, so a null
    // value of any type binds NULL.
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInt(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        // Every integer width goes through toLongLong and is bound as a 64-bit integer.
        return bindInt(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(index, value.toDouble());
    case QMetaType::QDate:
        return bindText(index, value.toDate().toString(Qt::ISODate));
    default:
        // Any other type is bound as the text that QVariant::toString gives for it.
        return bindText(index, value.toString());
    }
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement& Statement::bindInt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement& Statement::bindText(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is destroyed when this method returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step()
{
    // sqlite3_stmt_busy is false before the first step and after a reset or SQLITE_DONE, so the
    // shared read is consulted once per run, not once per row.
    if (!sqlite3_stmt_busy(m_stmt))
        shared_read::beforeStatement(m_db, m_stmt);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, so the code and message are those of the failing step;
    // the reset then makes the statement ready to run again.
    const StoreError error = storeError(m_db, m_sql);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::exec()
{
    while (step()) {
    }
    // Resetting after SQLITE_DONE lets the same statement be bound and run again.
    sqlite3_reset(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

void Statement::clearBindings()
{
    // Sets every parameter back to NULL, which reset leaves alone.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // sqlite3_column_bytes is called after sqlite3_column_text, so the count is for the UTF-8 text
    // just produced; a NULL column gives a null QString.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant Statement::value(int column) const
{
    // A NULL column gives an invalid QVariant, which bind turns back into NULL.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(int64(column));
    case SQLITE_FLOAT: return QVariant(real(column));
    case SQLITE_TEXT: return QVariant(text(column));
    case SQLITE_BLOB:
        // The blob is copied, because SQLite's pointer stays valid only until the next step or
        // reset.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default: return QVariant();
    }
}

} // namespace store
