/*
 * Restores a backup from the archive into the working directory after checking it. describe reads
 * a backup folder's size, marks and fund register without changing anything. restore then checks
 * the user's rights and the backup's databases, and asks the user. It makes a safety backup of the
 * current data through BackupMaking and hands the replacement to RestoreSwitch as stage, commit
 * and complete, undoing the plan when staging or committing fails. Its Result tells the caller
 * whether the program must open the working directory again.
 */
#include "maintenance/logic/BackupRestore.h"

#include "common/Dialogs.h"
#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"
#include "maintenance/logic/RestoreSwitch.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/UpdateRight.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/OnlineBackup.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace kzp {

namespace {

const QString DbName = QString::fromLatin1(store::Database::FileName);

// Sums the sizes of the regular files in every subfolder, hidden ones included, without following
// links.
qint64 treeSize(const QString& folder)
{
    qint64 size = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

// The fund folders of a folder holding a database: "Kas<n>".
QStringList fundFolders(const QString& folder)
{
    // Only "Kas…" folders that hold their own database count, in name order; an empty "Kas7" is
    // not a fund here.
    QStringList result;
    for (const QFileInfo& entry : QDir(folder).entryInfoList({QStringLiteral("Kas*")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo(QDir(entry.absoluteFilePath()).filePath(DbName)).isFile())
            result << entry.fileName();
    return result;
}

} // namespace

BackupRestore::BackupRestore(RuleContext& ctx, const QString& workDir, const QString& archiveFolder)
    : m_ctx(ctx), m_workDir(workDir), m_archive(archiveFolder)
{
}

QDate BackupRestore::dateOf(const QString& name)
{
    // The pattern is anchored and case-insensitive: "KZP__2003-11-30_14-05-09" gives 2003-11-30,
    // and an impossible date such as 2003-13-40 gives an invalid QDate.
    static const QRegularExpression pattern(QStringLiteral("^KZP__(\\d{4}-\\d{2}-\\d{2})"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
}

QString BackupRestore::safetyName(const QDateTime& now)
{
    // The time is appended with a literal underscore: 14:05:09 adds "_14-05-09", so several
    // restores on one day get distinct names.
    return DataCopy::folderName(now.date()) + now.toString(QStringLiteral("'_'HH-mm-ss"));
}

BackupInfo BackupRestore::describe(const QString& name) const
{
    // Fields are filled in order and the first problem ends the description, so sizes and funds
    // stay empty after it.
    BackupInfo info;
    info.name = name;
    info.folder = QDir(m_archive).filePath(name);
    info.date = dateOf(name);
    if (!QFileInfo(info.folder).isDir()) {
        info.problem = NotOurs;
        return info;
    }
    info.size = treeSize(info.folder);
    const QString shared = QDir(info.folder).filePath(DbName);
    if (!QFileInfo(shared).isFile()) {
        info.problem = NoDatabase;
        return info;
    }
    info.sharedSize = QFileInfo(shared).size();
    QHash<QString, QString> names;
    try {
        // Both the fund register and the password table must be present.
        if (!store::OnlineBackup::hasTable(shared, QStringLiteral("kasy"))
            || !store::OnlineBackup::hasTable(shared, QStringLiteral("hasla"))) {
            info.problem = NotOurs;
            return info;
        }
        // A working directory marked as ours takes only a backup with the same mark.
        const QString live = QDir(m_workDir).filePath(DbName);
        // A working directory without a database, or with mark 0, accepts any backup mark.
        const qint64 ours = QFileInfo(live).isFile() ? store::OnlineBackup::marks(live).applicationId : 0;
        if (ours != 0 && store::OnlineBackup::marks(shared).applicationId != ours) {
            info.problem = NotOurs;
            return info;
        }
        // Fund names are keyed like the folders: Identyfikator 3 gives "Kas3"; a folder missing
        // from the register gets an empty name from value().
        for (const QVariantList& row :
             store::OnlineBackup::readRows(shared, QStringLiteral("SELECT \"Identyfikator\", \"NazwaKasy\" FROM kasy")))
            names.insert(QStringLiteral("Kas") + row.value(0).toString(), row.value(1).toString().trimmed());
    } catch (const store::StoreError& e) {
        info.problem = Damaged + store::describeStoreError(e);
        return info;
    }
    for (const QString& folder : fundFolders(info.folder)) {
        const QString file = QDir(QDir(info.folder).filePath(folder)).filePath(DbName);
        info.funds << BackupInfo::Fund{folder, names.value(folder), QFileInfo(file).size()};
    }
    return info;
}

QString BackupRestore::question(const BackupInfo& info, const QString& safetyName)
{
    // A name without a readable date is shown as it is.
    QString text = QStringLiteral("Czy odtworzyć dane z kopii z dnia %1 ?\n\n")
                       .arg(info.date.isValid() ? info.date.toString(QStringLiteral("yyyy-MM-dd")) : info.name);
    text += QStringLiteral("Bieżące dane zostaną zastąpione danymi z kopii.\n"
                           "Najpierw zostaną skopiowane do folderu %1,\n"
                           "z którego można je później odtworzyć.\n\n"
                           "Pliki systemu płacowego (BAZA.DBF, listy płac) nie są częścią kopii\n"
                           "i nie zostaną odtworzone.\n\n"
                           "Po odtworzeniu program uruchomi się ponownie.")
                .arg(safetyName);
    return text;
}

QString BackupRestore::check(const BackupInfo& info, const QSet<QString>& registered) const
{
    // Every database of the backup is sound and carries the mark of its place before anything
    // changes; a fund folder the backup's register does not know is not a fund of that backup.
    QStringList sources{QString()};
    // The empty string stands for the backup's top folder, checked first, followed by each fund
    // folder.
    for (const BackupInfo::Fund& fund : info.funds) {
        if (!registered.contains(fund.folder))
            return Inconsistent.arg(fund.folder);
        sources << fund.folder;
    }
    for (const QString& folder : sources) {
        // A database missing from its fund folder fails here too, since the check cannot answer
        // "ok".
        const QString file = QDir(QDir(info.folder).filePath(folder)).filePath(DbName);
        const QString check = store::OnlineBackup::integrityCheck(file);
        if (check != QLatin1String("ok"))
            return Damaged + QDir::toNativeSeparators(file) + QLatin1Char('\n') + check;
        // The top folder must carry the working directory's mark and each fund folder the fund
        // mark, so files in the wrong place are refused.
        const qint64 expected = folder.isEmpty() ? store::Database::WorkingDirectoryMark : store::Database::FolderMark;
        try {
            if (store::OnlineBackup::marks(file).applicationId != expected)
                return NotOurs + QLatin1Char('\n') + QDir::toNativeSeparators(file);
        } catch (const store::StoreError& e) {
            return Damaged + store::describeStoreError(e);
        }
    }
    return QString();
}

BackupRestore::Result BackupRestore::restore(const QString& name, CopyObserver& observer, const QDateTime& now)
{
    Result result;
    Dialogs& dialogs = m_ctx.dialogs;
    // Administrator right first, then the update right, before any file is read.
    if (!m_ctx.session.hasRight(RightAdministrator)) {
        dialogs.error(NoRight, QStringLiteral("Kontrola użytkowników."));
        return result;
    }
    // A restore replaces the data of every fund.
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs))
        return result;
    // The backup is described again, so a change since the window showed it is caught.
    const BackupInfo info = describe(name);
    if (!info.problem.isEmpty()) {
        dialogs.error(info.problem, Caption);
        return result;
    }
    QSet<QString> registered;
    try {
        // The set of registered funds comes from the backup's own register, not from the current
        // data.
        for (const QVariantList& row : store::OnlineBackup::readRows(
                 QDir(info.folder).filePath(DbName), QStringLiteral("SELECT \"Identyfikator\" FROM kasy")))
            registered.insert(QStringLiteral("Kas") + row.value(0).toString());
    } catch (const store::StoreError& e) {
        dialogs.error(Damaged + store::describeStoreError(e), Caption);
        return result;
    }
    const QString problem = check(info, registered);
    if (!problem.isEmpty()) {
        dialogs.error(problem, Caption);
        return result;
    }
    const QString safety = safetyName(now);
    // No is the default answer, so a stray Enter declines.
    if (!dialogs.askYesNo(question(info, safety), Caption, Dialogs::No)) {
        dialogs.error(Declined, Caption);
        return result;
    }
    store::Database& db = m_ctx.dm.database();
    // An open transaction stops the restore with a thrown StoreError for the caller before any
    // file is touched.
    if (db.inTransaction()) // nothing may be half-written while the files are replaced
        throw store::StoreError(5, QStringLiteral("database is busy"), QStringLiteral("restore"));

    // The current data first, into a complete backup of its own.
    if (!BackupMaking(dialogs, m_archive, safety).make(m_workDir, observer)) {
        // A safety backup that fails leaves the current data as it was.
        dialogs.error(SafetyFailed.arg(QDir::toNativeSeparators(QDir(m_archive).filePath(safety))), Caption);
        return result;
    }
    // The safety name is kept from here on, so the caller has it even when a later step fails.
    result.safetyBackup = safety;

    // Then the switch: staged, decided, carried out.
    RestoreSwitch::Plan plan;
    plan.backup = name;
    plan.databases << QString();
    for (const BackupInfo::Fund& fund : info.funds)
        plan.databases << fund.folder;
    // A current fund that is not in the backup is set aside, so a later fund of that number never
    // opens it.
    for (const QString& folder : fundFolders(m_workDir))
        if (!plan.databases.contains(folder))
            plan.dropped << folder; // a fund made after the backup: kept only in the safety copy
    RestoreSwitch restoring(m_workDir);
    // commit runs only after a clean stage; an error from either is followed by undo with the same
    // plan.
    QString error = restoring.stage(info.folder, plan, observer);
    if (error.isEmpty())
        error = restoring.commit(plan);
    if (!error.isEmpty()) {
        restoring.undo(plan);
        dialogs.error(StageFailed.arg(error), Caption);
        return result;
    }
    // The open database lets go of each set-aside fund folder before complete runs.
    for (const QString& folder : plan.dropped)
        db.detach(QDir(m_workDir).filePath(folder));
    error = restoring.complete(plan, &observer);
    // After a successful commit the restore is decided: the program must start again even if
    // completing it failed.
    result.replacedAny = true;
    if (!error.isEmpty()) {
        dialogs.error(ReplaceFailed.arg(error, safety), Caption);
        return result;
    }
    result.restored = true;
    return result;
}

} // namespace kzp
