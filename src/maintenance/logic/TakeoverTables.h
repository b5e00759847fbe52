#pragma once

#include "legacy/Source.h"
#include "store/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kzp {

// What a table of the previous program holds, for the checks of its rows' links.
enum class TakeoverKind {
    Plain, Users, Funds, Accounts, Members, Loans, Contributions, Repayments, Deductions, Documents, Entries,
    Counters, AccountMap
};

// One table of the previous program's working directory and the table of ours it goes into.
struct TakeoverTable {
    QString sourcePath; // as the source names it: "kasy.db", "Kas3/RATY.DB"
    QString folder;     // "" for the working directory, otherwise the fund folder "Kas3"
    QString name;       // our table: "kasy", "RATY", "Dok2003", "POTR20035"
    store::TableStructure structure;
    QStringList keyFields; // without one of them the table cannot be carried over
    TakeoverKind kind = TakeoverKind::Plain;
    int year = 0;  // of a journal or deductions table
    int month = 0; // of a deductions table
};

// Which tables of the previous program are carried over, and in which order: the shared tables
// first (users, the fund register, dictionaries, accounts), then per fund its members before what
// points at them, loans before repayments, each year's documents before their entries.
class TakeoverTables {
public:
    // The shared tables the working directory holds, found whatever the letter case. Answers the
    // message when the fund register is missing.
    static QString shared(const legacy::Source& source, QList<TakeoverTable>& out);
    // The tables of a fund folder: its base tables (a missing one is the message answered), the
    // accounting pair of every year and the deductions table of every month it holds.
    static QString ofFund(const legacy::Source& source, const QString& folder, QList<TakeoverTable>& out);
    // The table of ours a file of the previous program goes into, by the file's name in any letter
    // case: "kasy.db" in the working directory (folder ""), "RATY.DB" or "Dok2003.DB" in the fund
    // folder named. None for a file the previous program did not keep there.
    static std::optional<TakeoverTable> ofFile(const QString& folder, const QString& file);
};

} // namespace kzp
