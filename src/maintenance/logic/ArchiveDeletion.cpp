/*
 * Lists the backup folders of the archive and deletes one of them after several checks. backupsIn
 * keeps only the entries matching the data copy's prefix that are real folders and have no leading
 * dot, then sorts them newest first. remove refuses a link, the last remaining backup or an
 * unlisted name, asks the user, deletes the tree, and reports either success or the paths that
 * stayed.
 */
#include "maintenance/logic/ArchiveDeletion.h"

#include "common/Dialogs.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kzp {

namespace {

// The cap on leftover paths named in a failure message; with 13 left, ten are listed and then "…
// (3)".
constexpr int MaxNamed = 10;

} // namespace

QStringList ArchiveDeletion::backupsIn(const QString& archiveFolder)
{
    QStringList names;
    // An empty path would make QDir read the current directory, so no archive setting means no
    // backups.
    if (archiveFolder.isEmpty())
        return names;
    const QDir dir(archiveFolder);
    // Hidden entries pass the filter, and the name test then drops dot-named ones; links are
    // excluded twice, by NoSymLinks and by isRealFolder.
    for (const QFileInfo& entry :
         dir.entryInfoList({DataCopy::Prefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        if (!entry.fileName().startsWith(QLatin1Char('.')) && FolderTree::isRealFolder(entry.absoluteFilePath()))
            names << entry.fileName();
    // Descending text order; with ISO dates at the end, "KZP__2003-11-30" comes before
    // "KZP__2003-10-01".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a > b; });
    return names;
}

QString ArchiveDeletion::folderOf(const QString& name) const
{
    return QDir(m_archive).filePath(name);
}

ArchiveDeletion::Outcome ArchiveDeletion::remove(const QString& name)
{
    const QString folder = folderOf(name);
    // A link is refused before anything else, so FolderTree::remove is never given a path that
    // leads elsewhere.
    if (QFileInfo(folder).isSymLink()) {
        m_dialogs.error(NotABackup + QDir::toNativeSeparators(folder), FailedCaption);
        return Outcome::NotAllowed;
    }
    // The list is read again at deletion time, so a name no longer listed, or the last of fewer
    // than two backups, stays.
    const QStringList names = list();
    if (!canDelete(int(names.size())) || !names.contains(name))
        return Outcome::NotAllowed;
    if (!m_dialogs.askYesNo(Question, QuestionCaption)) {
        m_dialogs.error(Declined, QuestionCaption);
        return Outcome::Declined;
    }
    QStringList left;
    // FolderTree::remove collects in `left` the paths it could not delete.
    FolderTree::remove(folder, left);
    // Success needs both no leftovers and the folder itself gone.
    if (left.isEmpty() && !QFileInfo::exists(folder)) {
        m_dialogs.information(Deleted.arg(name, QDir::toNativeSeparators(folder)), FailedCaption);
        return Outcome::Deleted;
    }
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
