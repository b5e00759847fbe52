#pragma once

#include <QStringList>

namespace kzp {

// The health of one database file, read on a read-only connection of its own so that nothing is
// written, not even a mark: the file must open, carry our mark (`mark`, PRAGMA application_id) and
// pass SQLite's own integrity check (every page, every index against its table).
struct DatabaseHealth {
    QStringList problems; // one sentence each; empty when the file is sound
    bool readable = true; // false: not opened, or not ours; nothing more should be read from it
};
DatabaseHealth checkDatabaseFile(const QString& path, int mark);

// The two halves of it: the file opens and carries the mark (quick), and SQLite's integrity check
// (a pass over the whole file, which may run on a thread of its own beside other readers).
DatabaseHealth checkDatabaseMark(const QString& path, int mark);
QStringList checkDatabaseIntegrity(const QString& path);

} // namespace kzp
