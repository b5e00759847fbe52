#pragma once

#include <QString>
#include <QStringList>

namespace kzp {

// Operations on folder trees that the backups, their restore and the archive deletion share. None
// of them follows a symbolic link: a link is an entry of its own, never the folder it points to.
class FolderTree {
public:
    // A folder of its own on disk: a directory that is not a symbolic link (lstat).
    static bool isRealFolder(const QString& path);

    // Removes the folder and everything below it, never going through a link (a link itself is
    // removed). Adds to `left` what could not be removed; a file marked read-only is somebody's sign
    // to keep it: it stays, and so do the folders holding it.
    static void remove(const QString& folder, QStringList& left);

    // Flushes a file or a folder (its entries: names made, renamed or removed) to the disk.
    static bool sync(const QString& path);
    // Flushes every file and folder of the tree, the folder itself last.
    static bool syncTree(const QString& folder);
};

} // namespace kzp
