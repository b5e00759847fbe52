/*
 * Builds one backup of the working directory in a dot-named staging folder and publishes it only
 * when it is complete. prepare clears leftovers of earlier interrupted runs and makes the staging
 * folder. After the copy, publish checks the result and the database, flushes the tree, swaps the
 * staging folder in and flushes the archive. Any failure goes through fail, which removes the
 * staging folder and tells the user. make chains prepare, a copy with no question, and publish.
 */
#include "maintenance/logic/BackupMaking.h"

#include "common/Dialogs.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FolderTree.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace kzp {

// The archive path is cleaned once so that the final and staging paths are built on the same form.
BackupMaking::BackupMaking(Dialogs& dialogs, const QString& archiveFolder, const QString& name)
    : m_dialogs(dialogs), m_archive(QDir::cleanPath(archiveFolder)), m_name(name)
{
}

QString BackupMaking::finalFolder() const
{
    return QDir(m_archive).filePath(m_name);
}

QString BackupMaking::stagingFolder() const
{
    // For the name "KZP__2003-11-30" this gives ".KZP__2003-11-30.niepelna" in the archive.
    return QDir(m_archive).filePath(QLatin1Char('.') + m_name + StagingSuffix);
}

QString BackupMaking::systemError(int error)
{
    // A full quota is reported as a full disk; any other code is shown by its number.
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Brak miejsca na dysku.");
    case EACCES:
    case EPERM: return QStringLiteral("Brak uprawnień do folderu archiwum.");
    case EROFS: return QStringLiteral("Dysk archiwum jest tylko do odczytu.");
    default: return QStringLiteral("Błąd zapisu na dysku (kod systemu %1).").arg(error);
    }
}

bool BackupMaking::prepare()
{
    // mkpath also succeeds on an existing folder; an archive that is not a real folder is refused.
    if (!QDir().mkpath(m_archive) || !FolderTree::isRealFolder(m_archive))
        return false;
    // Leftovers of interrupted backups: never listed, never finished, only in the way.
    const QString pattern = QLatin1Char('.') + DataCopy::Prefix + QLatin1Char('*') + StagingSuffix;
    for (const QFileInfo& entry :
         QDir(m_archive).entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        QStringList left;
        // Removal is best effort: a leftover that stays makes the check below fail only when it
        // holds this backup's own staging name.
        FolderTree::remove(entry.absoluteFilePath(), left);
    }
    // False when the staging name is still taken after the cleanup or mkdir fails.
    return !QFileInfo::exists(stagingFolder()) && QDir().mkdir(stagingFolder());
}

void BackupMaking::abandon()
{
    QStringList left;
    FolderTree::remove(stagingFolder(), left);
}

bool BackupMaking::fail(const QString& reason)
{
    abandon();
    m_dialogs.error(Failed.arg(reason), Caption);
    return false;
}

bool BackupMaking::swapIn()
{
    const QByteArray staging = QFile::encodeName(stagingFolder());
    const QByteArray target = QFile::encodeName(finalFolder());
    // A dangling link is not "existing" to QFileInfo::exists, hence the extra isSymLink test
    // before a plain rename.
    if (!QFileInfo::exists(finalFolder()) && !QFileInfo(finalFolder()).isSymLink())
        return ::rename(staging.constData(), target.constData()) == 0;
    // The earlier backup of the day and the new one exchange their names in one step; the
    // earlier one then sits under the staging name and is removed like any leftover.
    if (::renameat2(AT_FDCWD, staging.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
        return false;
    // After the exchange the staging path holds the earlier backup, which goes now.
    abandon();
    return true;
}

bool BackupMaking::publish(const FileCopier::Result& copied, CopyObserver&)
{
    if (!copied.ok())
        return fail(CopyErrors.arg(copied.failures).arg(copied.damaged));
    if (!QFileInfo(QDir(stagingFolder()).filePath(QString::fromLatin1(store::Database::FileName))).isFile())
        return fail(NoDatabase);
    if (QFileInfo::exists(finalFolder()) && !FolderTree::isRealFolder(finalFolder()))
        return fail(NotAFolder.arg(QDir::toNativeSeparators(finalFolder())));
    // errno is cleared so that systemError reports the call that failed; a failure that sets no
    // errno shows code 0.
    errno = 0;
    if (!FolderTree::syncTree(stagingFolder()))
        return fail(systemError(errno));
    if (!swapIn())
        return fail(systemError(errno));
    // The archive folder is flushed so the new name itself reaches the disk.
    FolderTree::sync(m_archive);
    return true;
}

bool BackupMaking::make(const QString& workDir, CopyObserver& observer)
{
    if (!prepare()) {
        m_dialogs.error(Failed.arg(FileCopier::FolderError + QDir::toNativeSeparators(stagingFolder())), Caption);
        return false;
    }
    CopyParameters p = DataCopy::parameters(workDir, stagingFolder(), m_archive);
    // This path never asks the user, unlike a copy started from the data copy window.
    p.ask = false;
    return publish(FileCopier(m_dialogs).run(p, observer), observer);
}

} // namespace kzp
