#pragma once

#include <QStringList>

namespace kzp::test {

// The outcome of SQLite's integrity check, then every row of every table of a working directory
// and of its fund folder Kas3, table by table in name order, each row as "table|value|value…"; the
// password hashes are left out (they are salted anew on every run). Empty when the directory
// cannot be opened.
QStringList rowsOf(const QString& workDir);

} // namespace kzp::test
