/*
 * Resolves table names on disks where the letter case differs from the name asked for, and detects
 * symbolic links that lead out of their folder.
 */
#include "xbase/FileNames.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace xbase {

QString findFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // The exact name is tried first, so the folder is listed only when it is absent; among
    // case-insensitive matches, the first in name order wins.
    if (QFileInfo::exists(exact))
        return QDir::cleanPath(exact);
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : all)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(entry));
    return QDir::cleanPath(exact);
}

QStringList findFiles(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList result;
    for (const QString& entry : dir.entryList()) // name filters ignore letter case by default
        result << QDir::cleanPath(dir.filePath(entry));
    return result;
}

QString linkOutOfFolder(const QString& path)
{
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return QString();
    const QFileInfo link(path);
    const QString target = link.canonicalFilePath(); // empty when the link leads nowhere
    // A dangling link yields its own text, or the link path itself when that text is empty, so it
    // is never reported as staying in the folder.
    if (target.isEmpty())
        return link.symLinkTarget().isEmpty() ? path : link.symLinkTarget();
    const QString folder = QFileInfo(link.absolutePath()).canonicalFilePath();
    return QFileInfo(target).absolutePath() == folder ? QString() : target;
}

} // namespace xbase
