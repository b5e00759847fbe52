#pragma once

#include <QString>
#include <QStringList>

namespace kzp::test {

// Writes every table of our working directory and of its fund folders as the previous program's
// Paradox tables (protected with the session password, text in code page 1250) into a new folder,
// in the same folders under the same names with ".DB". Answers the tables written, as
// "folder/name" ("" for the working directory's own), or a message starting with "!" on failure.
QStringList writeAsParadox(const QString& workDir, const QString& paradoxFolder);

} // namespace kzp::test
