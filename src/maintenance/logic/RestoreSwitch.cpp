/*
 * Carries out the plan-file protocol of RestoreSwitch. stage() writes a prepared plan and the
 * staged copies, and commit() rewrites the plan as committed. complete() copies the staged files
 * over the live ones and removes what is left over, and finishPending() chooses between undo() and
 * complete() at start-up from what pending() reads. Each plan write goes through writePlan(),
 * which replaces the file in one rename and then flushes the directory.
 */
#include "maintenance/logic/RestoreSwitch.h"

#include "common/Dialogs.h"
#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/FileCopier.h"
#include "maintenance/logic/FolderTree.h"
#include "store/Database.h"
#include "store/OnlineBackup.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

namespace kzp {

namespace {

const QString Header = QStringLiteral("KZP odtwarzanie 1");
const QString DbName = QString::fromLatin1(store::Database::FileName);

// Where a dropped fund folder waits for its removal: a name never opened, listed or copied.
QString parkedName(const QString& folder)
{
    // A folder "K01" is parked as ".K01.sprzed-odtworzenia" in the working directory.
    return QLatin1Char('.') + folder + QStringLiteral(".sprzed-odtworzenia");
}

} // namespace

QString RestoreSwitch::planPath() const
{
    return QDir(m_workDir).filePath(PlanFile);
}

QString RestoreSwitch::livePath(const QString& folder) const
{
    return QDir(QDir(m_workDir).filePath(folder)).filePath(DbName);
}

QString RestoreSwitch::stagedPath(const QString& folder) const
{
    return QDir(QDir(m_workDir).filePath(folder)).filePath(StagedFile);
}

// The plan is a header line followed by key and value lines split by a tab. The working
// directory's own database, an empty folder name, is written as "." and read back as empty by
// pending().
QString RestoreSwitch::writePlan(const Plan& plan)
{
    QStringList lines{Header, QStringLiteral("kopia\t") + plan.backup,
                      QStringLiteral("stan\t") + (plan.committed ? QStringLiteral("zatwierdzone")
                                                                 : QStringLiteral("przygotowane"))};
    for (const QString& folder : plan.databases)
        lines << QStringLiteral("baza\t") + (folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& folder : plan.dropped)
        lines << QStringLiteral("usun\t") + folder;
    // Written whole beside the plan, flushed and renamed over it: the plan is the old one or the
    // new one, never a part.
    QSaveFile file(planPath());
    file.setDirectWriteFallback(false);
    // When the failing step left errno at 0, EIO is reported instead.
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join('\n') + '\n').toUtf8()) < 0 || !file.commit())
        return BackupMaking::systemError(errno ? errno : EIO);
    // The directory is synced after the rename so that the new directory entry itself reaches the
    // disk.
    if (!FolderTree::sync(m_workDir))
        return BackupMaking::systemError(errno);
    return QString();
}

bool RestoreSwitch::pending(Plan& plan) const
{
    QFile file(planPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Blank lines are skipped, and each line is split at its first tab only, so a value may itself
    // contain tabs.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    plan = Plan{};
    if (lines.value(0) != Header)
        return true; // not whole: taken as prepared and never committed, so undone
    for (const QString& line : lines.mid(1)) {
        const QString key = line.section('\t', 0, 0);
        const QString value = line.section('\t', 1);
        if (key == QLatin1String("kopia"))
            plan.backup = value;
        else if (key == QLatin1String("stan"))
            plan.committed = value == QLatin1String("zatwierdzone");
        else if (key == QLatin1String("baza"))
            plan.databases << (value == QLatin1String(".") ? QString() : value);
        else if (key == QLatin1String("usun"))
            plan.dropped << value;
    }
    return true;
}

QString RestoreSwitch::stage(const QString& backupFolder, const Plan& plan, CopyObserver& observer)
{
    // The plan is written as prepared whatever the caller passed, so a crash while copying leaves
    // a plan that start-up undoes.
    Plan prepared = plan;
    prepared.committed = false;
    QString error = writePlan(prepared);
    // Once an error is set, no further database is copied.
    for (const QString& folder : plan.databases) {
        if (!error.isEmpty())
            break;
        const QString from = QDir(QDir(backupFolder).filePath(folder)).filePath(DbName);
        const QString to = stagedPath(folder);
        observer.currentFile(QStringLiteral("Przygotowanie: ") + QDir::toNativeSeparators(to));
        try {
            if (!QDir().mkpath(QFileInfo(to).path()))
                throw store::StoreError(14, FileCopier::FolderError + QDir::toNativeSeparators(QFileInfo(to).path()));
            // Any staged file left by an earlier attempt is removed before the copy.
            QFile::remove(to);
            store::OnlineBackup::copy(from, to);
            const QString check = store::OnlineBackup::integrityCheck(to);
            // Only the exact answer "ok" counts as a sound copy; any other answer is reported with
            // the staged path.
            if (check != QLatin1String("ok"))
                error = QDir::toNativeSeparators(to) + QStringLiteral(": ") + check;
            else if (!FolderTree::sync(to) || !FolderTree::sync(QFileInfo(to).path()))
                error = BackupMaking::systemError(errno);
        } catch (const store::StoreError& e) {
            error = store::describeStoreError(e);
        }
    }
    // On any failure the staged copies, their journals and the plan are removed, and the live data
    // is not touched.
    if (!error.isEmpty())
        undo(plan);
    return error;
}

QString RestoreSwitch::commit(Plan& plan)
{
    plan.committed = true;
    const QString error = writePlan(plan);
    // After a failed write the in-memory plan reads as prepared again.
    if (!error.isEmpty())
        plan.committed = false;
    return error;
}

void RestoreSwitch::undo(const Plan& plan)
{
    for (const QString& folder : plan.databases) {
        QFile::remove(stagedPath(folder));
        QFile::remove(stagedPath(folder) + QStringLiteral("-journal"));
    }
    QFile::remove(planPath());
    FolderTree::sync(m_workDir);
}

QString RestoreSwitch::complete(const Plan& plan, CopyObserver* observer)
{
    try {
        for (const QString& folder : plan.databases) {
            const QString staged = stagedPath(folder);
            if (!QFileInfo::exists(staged))
                continue; // replaced already, before an interruption
            if (observer)
                observer->currentFile(QStringLiteral("Odtwarzanie: ") + QDir::toNativeSeparators(livePath(folder)));
            if (!QDir().mkpath(QFileInfo(staged).path()))
                return FileCopier::FolderError + QDir::toNativeSeparators(QFileInfo(staged).path());
            // The staged file stays after its copy. A restart after a crash here therefore copies
            // every database again from its staged source.
            store::OnlineBackup::copy(staged, livePath(folder));
            if (observer)
                observer->log(QStringLiteral("Odtworzono: ") + QDir::toNativeSeparators(livePath(folder)));
        }
    } catch (const store::StoreError& e) {
        return store::describeStoreError(e);
    }
    for (const QString& folder : plan.dropped) {
        const QString live = QDir(m_workDir).filePath(folder);
        const QString parked = QDir(m_workDir).filePath(parkedName(folder));
        // A folder already parked by an interrupted run is not renamed again, and the parked
        // folder is removed in either case.
        if (FolderTree::isRealFolder(live) && !QFileInfo::exists(parked)
            && ::rename(QFile::encodeName(live).constData(), QFile::encodeName(parked).constData()) != 0)
            return BackupMaking::systemError(errno);
        QStringList left;
        FolderTree::remove(parked, left);
        if (observer)
            observer->log(QStringLiteral("Usunięto folder kasy spoza kopii: ") + QDir::toNativeSeparators(live));
    }
    // Staged files go only after every live database and dropped folder has been handled; a staged
    // file that is already missing counts as removed.
    for (const QString& folder : plan.databases)
        if (!QFile::remove(stagedPath(folder)) && QFileInfo::exists(stagedPath(folder)))
            return BackupMaking::systemError(errno); // the plan stays: the next start removes it
    FolderTree::sync(m_workDir);
    // The plan is removed last, after the directory sync, so until it is gone a restart still
    // finds it committed and carries it out.
    if (!QFile::remove(planPath()) && QFileInfo::exists(planPath()))
        return BackupMaking::systemError(errno);
    FolderTree::sync(m_workDir);
    return QString();
}

bool RestoreSwitch::finishPending(const QString& workDir, Dialogs& dialogs)
{
    RestoreSwitch restore(workDir);
    Plan plan;
    if (!restore.pending(plan))
        return true;
    if (!plan.committed) {
        restore.undo(plan);
        dialogs.information(Undone.arg(plan.backup), Caption);
        return true;
    }
    const QString error = restore.complete(plan);
    if (!error.isEmpty()) {
        dialogs.error(NotFinished.arg(plan.backup, error), Caption);
        return false;
    }
    dialogs.information(Finished.arg(plan.backup), Caption);
    return true;
}

} // namespace kzp
