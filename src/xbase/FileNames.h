#pragma once

#include <QString>

namespace xbase {

// The path of the file `name` in `folder`, whatever the letter case of either on disk (BAZA.DBF,
// baza.dbf); folder + "/" + name when there is none. Paths are joined with "/".
QString findFile(const QString& folder, const QString& name);

// The files of `folder` whose names match the wildcard pattern ("LIS05*.DBF") ignoring letter
// case, sorted by name.
QStringList findFiles(const QString& folder, const QString& pattern);

// When `path` is a symbolic link (by lstat) that leads to a file outside its own folder, or to
// nothing that can be resolved: where it leads (the link's text when it cannot be resolved).
// Empty for a plain file, a missing file, or a link that stays in the folder.
QString linkOutOfFolder(const QString& path);

} // namespace xbase
