#include "xbase/FileNames.h"

#include <QDir>

namespace xbase {

QString findFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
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

} // namespace xbase
