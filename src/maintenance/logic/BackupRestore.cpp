#include "maintenance/logic/BackupRestore.h"

#include "common/Dialogs.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/OnlineBackup.h"
#include "store/StoreError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace kzp {

namespace {

const QString DbName = QString::fromLatin1(store::Database::FileName);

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
    static const QRegularExpression pattern(QStringLiteral("^KZP__(\\d{4}-\\d{2}-\\d{2})"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
}

QString BackupRestore::safetyName(const QDateTime& now)
{
    return DataCopy::folderName(now.date()) + now.toString(QStringLiteral("'_'HH-mm-ss"));
}

BackupInfo BackupRestore::describe(const QString& name) const
{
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
        if (!store::OnlineBackup::hasTable(shared, QStringLiteral("kasy"))
            || !store::OnlineBackup::hasTable(shared, QStringLiteral("hasla"))) {
            info.problem = NotOurs;
            return info;
        }
        // A working directory marked as ours takes only a backup with the same mark.
        const QString live = QDir(m_workDir).filePath(DbName);
        const qint64 ours = QFileInfo(live).isFile() ? store::OnlineBackup::marks(live).applicationId : 0;
        if (ours != 0 && store::OnlineBackup::marks(shared).applicationId != ours) {
            info.problem = NotOurs;
            return info;
        }
        for (const QVariantList& row :
             store::OnlineBackup::readRows(shared, QStringLiteral("SELECT \"Identyfikator\", \"NazwaKasy\" FROM kasy")))
            names.insert(QStringLiteral("Kas") + row.value(0).toString(), row.value(1).toString().trimmed());
    } catch (const store::StoreError& e) {
        info.problem = Damaged + e.message();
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
    QString text = QStringLiteral("Czy odtworzyć dane z kopii z dnia %1 ?\n\n")
                       .arg(info.date.isValid() ? info.date.toString(QStringLiteral("yyyy-MM-dd")) : info.name);
    text += QStringLiteral("Bieżące dane zostaną zastąpione danymi z kopii.\n"
                           "Najpierw zostaną skopiowane do folderu %1,\n"
                           "z którego można je później odtworzyć.\n\n"
                           "Po odtworzeniu program uruchomi się ponownie.")
                .arg(safetyName);
    return text;
}

BackupRestore::Result BackupRestore::restore(const QString& name, CopyObserver& observer, const QDateTime& now)
{
    Result result;
    Dialogs& dialogs = m_ctx.dialogs;
    if (!m_ctx.session.hasRight(RightAdministrator)) {
        dialogs.error(NoRight, QStringLiteral("Kontrola użytkowników."));
        return result;
    }
    const BackupInfo info = describe(name);
    if (!info.problem.isEmpty()) {
        dialogs.error(info.problem, Caption);
        return result;
    }
    // Every database of the backup must be sound before anything is replaced.
    QStringList sources{QString()};
    for (const BackupInfo::Fund& fund : info.funds)
        sources << fund.folder;
    for (const QString& folder : sources) {
        const QString file = QDir(QDir(info.folder).filePath(folder)).filePath(DbName);
        const QString check = store::OnlineBackup::integrityCheck(file);
        if (check != QLatin1String("ok")) {
            dialogs.error(Damaged + QDir::toNativeSeparators(file) + QLatin1Char('\n') + check, Caption);
            return result;
        }
    }
    const QString safety = safetyName(now);
    if (!dialogs.askYesNo(question(info, safety), Caption, Dialogs::No)) {
        dialogs.error(Declined, Caption);
        return result;
    }
    store::Database& db = m_ctx.dm.database();
    if (db.inTransaction()) // nothing may be half-written while the files are replaced
        throw store::StoreError(5, QStringLiteral("database is busy"));

    // The current data first, into a backup of its own.
    const QString safetyFolder = QDir(m_archive).filePath(safety);
    CopyParameters p = DataCopy::parameters(m_workDir, safetyFolder, m_archive);
    p.ask = false;
    const bool made = QDir().mkpath(safetyFolder);
    const FileCopier::Result copied = made ? FileCopier(dialogs).run(p, observer) : FileCopier::Result{0, 0, 1, 0, 0};
    if (!made || !copied.ok()) {
        dialogs.error(SafetyFailed.arg(QDir::toNativeSeparators(safetyFolder)), Caption);
        return result;
    }
    result.safetyBackup = safety;

    // Then the backup's databases over the current ones.
    for (const QString& folder : sources) {
        const QString from = QDir(QDir(info.folder).filePath(folder)).filePath(DbName);
        const QString targetFolder = QDir(m_workDir).filePath(folder);
        const QString to = QDir(targetFolder).filePath(DbName);
        observer.currentFile(QStringLiteral("Odtwarzanie: ") + QDir::toNativeSeparators(to));
        try {
            if (!QDir().mkpath(targetFolder))
                throw store::StoreError(14, QStringLiteral("Błąd generowania katalogu: ") + targetFolder);
            store::OnlineBackup::copy(from, to);
            result.replacedAny = true;
            observer.log(QStringLiteral("Odtworzono: ") + QDir::toNativeSeparators(to));
        } catch (const store::StoreError& e) {
            dialogs.error(ReplaceFailed.arg(QDir::toNativeSeparators(to), e.message(), safety), Caption);
            return result;
        }
    }
    result.restored = true;
    return result;
}

} // namespace kzp
