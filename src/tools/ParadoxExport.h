#pragma once

#include "legacy/Source.h"
#include "store/FieldDef.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace kzp::paradox {

// Writes a working directory of ours as the previous program kept its books: one Paradox table per
// table, the shared ones in the folder, each fund's in its Kas<n> folder, under the file names and
// letter cases of the previous program, text in code page 1250, most tables protected with its
// session password, identifiers kept. Test and demonstration data for the takeover of such books.
struct ExportOptions
{
    // hasla.DB kept the users' passwords in plain text; ours are hashes. The plain passwords by
    // NazwaKrotka; a user not named here gets an empty password.
    QHash<QString, QString> passwords;
    // Adds rows that break the books' keys and links: a repayment of a loan that does not exist, a
    // second document counter for one year and code, a contribution dated by a day number that is
    // no calendar date (all in the first fund).
    bool brokenRows = false;
    // Told the path of each table (relative to the books' folder) before it is written, and an empty
    // text when every table is written and the folder is about to get its name.
    std::function<void(const QString&)> progress;
};

struct ExportSummary
{
    int tables = 0;
    qint64 rows = 0;
    QStringList brokenRows; // "table: what is wrong", one per row added
};

// Writes the books into the folder paradoxDir (made when missing). Throws std::runtime_error with a
// Polish message when a table cannot be read or written.
ExportSummary writeParadoxDirectory(const QString& workDir, const QString& paradoxDir, const ExportOptions& options);

// Makes the folder target, which must not exist, with the books: built beside it under a temporary
// name and given its name only when complete, so that an interruption at any moment leaves no
// half-written target. Throws std::runtime_error as writeParadoxDirectory, and when target exists.
ExportSummary makeParadoxDirectory(const QString& workDir, const QString& target, const ExportOptions& options);

// The previous program's file name of one of our tables: "kasy" -> "kasy.db", "Opisy" -> "Opisy.DB",
// "Dok2003" -> "Dok2003.DB".
QString paradoxFileName(const QString& table);
// Whether the previous program kept that table protected with its session password.
bool isProtected(const QString& table);
// The fields of one of our tables as the previous program's table has them.
QList<legacy::Field> paradoxFields(const QString& table, const store::TableStructure& structure);

} // namespace kzp::paradox
