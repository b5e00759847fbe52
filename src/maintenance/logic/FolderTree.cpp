/*
 * Works on folder trees without following symbolic links, using lstat and descriptors opened with
 * O_NOFOLLOW. remove goes depth-first and collects in `left` whatever stays. syncTree fsyncs every
 * entry below a folder before the folder itself.
 */
#include "maintenance/logic/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kzp {

bool FolderTree::isRealFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FolderTree::remove(const QString& folder, QStringList& left)
{
    // For a path that is not a real folder, a link is removed, while a plain file or a missing
    // path is left untouched.
    if (!isRealFolder(folder)) {
        if (QFileInfo(folder).isSymLink() && !QFile::remove(folder))
            left << folder;
        return;
    }
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (isRealFolder(path)) {
            remove(path, left);
        } else if (!entry.isSymLink() && !entry.permission(QFileDevice::WriteOwner)) {
            left << path;
        } else if (!QFile::remove(path)) {
            left << path;
        }
    }
    // rmdir fails while something kept remains below. The folder is listed only if `left` is still
    // empty, so folders holding an already listed entry are not listed.
    if (!QDir().rmdir(folder) && QFileInfo::exists(folder) && left.isEmpty())
        left << folder;
}

bool FolderTree::sync(const QString& path)
{
    // O_NOFOLLOW makes the open fail on a link. A folder can be opened read-only so that it can be
    // fsynced.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool FolderTree::syncTree(const QString& folder)
{
    bool ok = true;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink())
            continue;
        // ok is evaluated last so that every entry is still synced after an earlier failure.
        ok = (entry.isDir() ? syncTree(entry.absoluteFilePath()) : sync(entry.absoluteFilePath())) && ok;
    }
    return sync(folder) && ok;
}

} // namespace kzp
