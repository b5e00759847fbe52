#include "maintenance/logic/ArchiveDeletion.h"

#include "common/Dialogs.h"
#include "maintenance/logic/DataCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kzp {

namespace {

constexpr int MaxNamed = 10;

// Removes the folder and everything below it; answers what could not be removed. A file marked
// read-only is somebody's sign to keep it: it stays.
void removeTree(const QString& folder, QStringList& left)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            removeTree(path, left);
        } else if (!entry.isSymLink() && !entry.permission(QFileDevice::WriteOwner)) {
            left << path;
        } else if (!QFile::remove(path)) {
            left << path;
        }
    }
    if (!QDir().rmdir(folder) && QFileInfo::exists(folder) && left.isEmpty())
        left << folder;
}

} // namespace

QStringList ArchiveDeletion::backupsIn(const QString& archiveFolder)
{
    QStringList names;
    if (archiveFolder.isEmpty())
        return names;
    const QDir dir(archiveFolder);
    for (const QFileInfo& entry :
         dir.entryInfoList({DataCopy::Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!entry.fileName().startsWith(QLatin1Char('.')))
            names << entry.fileName();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a > b; });
    return names;
}

QString ArchiveDeletion::folderOf(const QString& name) const
{
    return QDir(m_archive).filePath(name);
}

ArchiveDeletion::Outcome ArchiveDeletion::remove(const QString& name)
{
    const QStringList names = list();
    if (!canDelete(int(names.size())) || !names.contains(name))
        return Outcome::NotAllowed;
    if (!m_dialogs.askYesNo(Question, QuestionCaption)) {
        m_dialogs.error(Declined, QuestionCaption);
        return Outcome::Declined;
    }
    const QString folder = folderOf(name);
    QStringList left;
    removeTree(folder, left);
    if (left.isEmpty() && !QFileInfo::exists(folder))
        return Outcome::Deleted;
    QString text = Failed + QDir::toNativeSeparators(folder);
    if (!left.isEmpty()) {
        text += QLatin1Char('\n') + NotRemoved;
        for (int i = 0; i < std::min<int>(MaxNamed, int(left.size())); ++i)
            text += QStringLiteral("\n  ") + QDir::toNativeSeparators(left[i]);
        if (left.size() > MaxNamed)
            text += QStringLiteral("\n  … (%1)").arg(left.size() - MaxNamed);
    }
    m_dialogs.error(text, FailedCaption);
    return Outcome::Failed;
}

} // namespace kzp
