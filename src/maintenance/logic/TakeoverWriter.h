#pragma once

#include "maintenance/logic/LegacyFigures.h"
#include "maintenance/logic/TakeoverLinks.h"
#include "maintenance/logic/TakeoverResult.h"
#include "maintenance/logic/TakeoverTables.h"

#include <stdexcept>
#include <utility>

namespace store {
class Database;
}

namespace kzp {

// A takeover that cannot go on: the message says why, in Polish.
class TakeoverStop : public std::runtime_error {
public:
    explicit TakeoverStop(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Carries the previous program's tables, one at a time, into the tables of the same names in the
// working directory being built: every field of ours by name (a field the old table lacks stays
// blank), identifiers as they were. A row whose value cannot be ours, whose key is blank or already
// taken, or whose link leads nowhere is refused with its reason and not written; a table without
// one of its key fields is refused whole. Each table is written in one transaction. A shared table
// of the previous program takes the place of the starting rows of a new working directory.
class TakeoverWriter {
public:
    TakeoverWriter(store::Database& db, TakeoverResult& result) : m_db(db), m_result(result) {}

    // Throws TakeoverStop when the table cannot be read.
    void carry(const legacy::Source& source, const TakeoverTable& table);

    // The funds of the fund register carried over: Identyfikator and NazwaKasy.
    const QList<std::pair<int, QString>>& funds() const { return m_funds; }
    // The account symbols by Id, for naming the accounts' figures.
    const QHash<qint64, QString>& accountSymbols() const { return m_symbols; }

    // A new fund's tables follow; its figures are gathered into `figures`.
    void startFund(LegacyFigures* figures);

private:
    void gather(const TakeoverTable& table, const QVariantList& values, const QList<legacy::Value>& row,
                const QList<int>& columns);

    store::Database& m_db;
    TakeoverResult& m_result;
    TakeoverLinks m_links;
    LegacyFigures* m_figures = nullptr;
    QList<std::pair<int, QString>> m_funds;
    QHash<qint64, QString> m_symbols;
};

} // namespace kzp
