/*
 * Copies a folder tree into a destination folder. One Walk serves both passes: count applies the
 * subfolder rules to give the folder gauge its maximum, then copy creates each destination folder,
 * copies its files by mask and recurses. Folders whose names start with a dot, folders named
 * ARCHIWUM, the destination and any excluded folders are skipped, all through the one subfolders
 * rule. Files named like the database go through the online backup and are recorded, and run then
 * checks the integrity of each copy. Every failure is logged and counted, and the walk goes on.
 */
#include "maintenance/logic/FileCopier.h"

#include "common/Dialogs.h"
#include "store/Database.h"
#include "store/OnlineBackup.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kzp {

namespace {

// canonicalFilePath is empty for a path that does not exist yet, so the cleaned absolute path is
// used instead. A destination that has not been created still compares equal to itself.
QString canonicalOrClean(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

// A database's journal, WAL or super-journal beside it: part of a state the copy does not take.
bool isDatabaseCompanion(const QString& name)
{
    // Names that start with the database file name followed by '-' are skipped. The online backup
    // already takes a consistent state without them.
    return name.startsWith(QLatin1String(store::Database::FileName) + QLatin1Char('-'));
}

// One copy: the walk of the counting pass and of the copy pass share the rules of what is visited.
class Walk {
public:
    Walk(const CopyParameters& p, CopyObserver* observer) : m_p(p), m_observer(observer)
    {
        // An empty source means the current folder. The root is stored canonical so that copy can
        // recognise it for its label.
        m_root = canonicalOrClean(p.source.isEmpty() ? QDir::currentPath() : p.source);
        // The destination is excluded so that a destination inside the source is never copied into
        // itself.
        m_excluded.insert(canonicalOrClean(p.destination));
        for (const QString& folder : p.excludedFolders)
            m_excluded.insert(canonicalOrClean(folder));
        // A mask of "*.*" or a blank mask sets no filters, so every file is taken, including files
        // whose names have no dot. Any other mask is split on ';', so "*.txt;*.pdf" gives two
        // filters.
        if (p.mask.trimmed() != QLatin1String("*.*") && !p.mask.trimmed().isEmpty())
            m_filters = p.mask.split(';', Qt::SkipEmptyParts);
    }

    // Counts the folder itself plus every subfolder the walk would descend into. For example, a
    // root with two subfolders, one of which holds a single child, gives 4.
    int count(const QString& source) const
    {
        int folders = 1;
        if (m_p.subfolders)
            for (const QString& sub : subfolders(source))
                folders += count(QDir(source).filePath(sub));
        return folders;
    }

    void copy(const QString& source, const QString& destination, FileCopier::Result& result, int& folderPosition,
              int folderCount)
    {
        // The gauge is advanced before the folder's work, so positions run from 1 to folderCount.
        m_observer->folderGauge(++folderPosition, folderCount);
        const QStringList names = files(source);
        m_observer->fileGauge(0, int(names.size()));
        m_observer->currentFolders(source == m_root ? QStringLiteral("Z bieżącego do ") + destination
                                                    : QStringLiteral("Ze ") + source + QStringLiteral(" do ") + destination);
        // An existing folder is reused. If it cannot be created, that counts as one failure, and
        // its files and whole subtree are skipped, so the gauge can stop short of its maximum.
        if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination)) {
            m_observer->log(FileCopier::FolderError + destination);
            ++result.failures;
            return;
        }
        ++result.folders;
        int position = 0;
        for (const QString& name : names) {
            m_observer->fileGauge(++position, int(names.size()));
            m_observer->currentFile(FileCopier::FileLabel + name);
            const QString from = QDir(source).filePath(name);
            const QString to = QDir(destination).filePath(name);
            if (copyFile(from, to)) {
                ++result.files;
            } else {
                m_observer->log(FileCopier::FileError + from);
                ++result.failures;
            }
        }
        // Subfolders are handled after the files, and the same relative path is mirrored in the
        // destination.
        if (m_p.subfolders)
            for (const QString& sub : subfolders(source))
                copy(QDir(source).filePath(sub), QDir(destination).filePath(sub), result, folderPosition, folderCount);
    }

    const QStringList& databasesCopied() const { return m_databases; }
    const QString& root() const { return m_root; }

private:
    QStringList subfolders(const QString& folder) const
    {
        QStringList result;
        const QDir dir(folder);
        for (const QFileInfo& entry :
             dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
            if (!FileCopier::descendsInto(entry.fileName()))
                continue;
            // Folders are compared by canonical path, the same form used for the entries of
            // m_excluded.
            if (m_excluded.contains(canonicalOrClean(entry.absoluteFilePath())))
                continue;
            result << entry.fileName();
        }
        return result;
    }

    QStringList files(const QString& folder) const
    {
        QDir dir(folder);
        // Name filters apply only to files. subfolders lists folders through its own unfiltered
        // QDir.
        if (!m_filters.isEmpty())
            dir.setNameFilters(m_filters);
        QStringList result;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
            const QString name = entry.fileName();
            // skippedFiles is matched by exact file name, in every folder of the tree.
            if (isDatabaseCompanion(name) || m_p.skippedFiles.contains(name))
                continue;
            result << name;
        }
        return result;
    }

    bool copyFile(const QString& from, const QString& to)
    {
        // An existing target is left alone when overwrite is off, and that counts as a failure.
        const bool existed = QFileInfo::exists(to);
        if (existed && !m_p.overwrite)
            return false;
        // Any file with the database file name, in any folder, is copied by online backup, and its
        // copy is recorded for the integrity check.
        if (QFileInfo(from).fileName() == QLatin1String(store::Database::FileName)) {
            try {
                store::OnlineBackup::copy(from, to);
                m_databases << to;
                return true;
            } catch (const store::StoreError& e) {
                m_observer->log(store::describeStoreError(e));
                // The target is removed only if this backup created it.
                if (!existed) // no empty database left behind in the backup
                    QFile::remove(to);
                return false;
            }
        }
        // QFile::copy refuses to replace an existing file, so the old target is removed first.
        if (QFileInfo::exists(to) && !QFile::remove(to))
            return false;
        return QFile::copy(from, to);
    }

    const CopyParameters& m_p;
    CopyObserver* m_observer;
    QString m_root;
    QSet<QString> m_excluded;
    QStringList m_filters;
    QStringList m_databases;
};

} // namespace

bool FileCopier::descendsInto(const QString& name)
{
    // The comparison is case-sensitive, so only the exact name ARCHIWUM is excluded.
    return !name.startsWith(QLatin1Char('.')) && name != ExcludedName;
}

QString FileCopier::caption(const CopyParameters& parameters)
{
    return QStringLiteral("Kopiowanie do folderu: ")
           + (parameters.shownDestination.isEmpty() ? parameters.destination : parameters.shownDestination);
}

bool FileCopier::confirm(const CopyParameters& parameters)
{
    // A declined question returns false without showing any message.
    if (parameters.ask && !m_dialogs.askYesNo(parameters.question, QuestionCaption))
        return false;
    if (parameters.destination.isEmpty() || !QFileInfo(parameters.destination).isDir()) {
        m_dialogs.error(NoDestination, QuestionCaption);
        return false;
    }
    // Only a non-empty source is checked, because an empty source stands for the current folder.
    if (!parameters.source.isEmpty() && !QFileInfo(parameters.source).isDir()) {
        m_dialogs.error(NoSource, QuestionCaption);
        return false;
    }
    return true;
}

FileCopier::Result FileCopier::run(const CopyParameters& parameters, CopyObserver& observer)
{
    observer.log(Begin);
    observer.currentFile(Preparing);
    Walk walk(parameters, &observer);
    // The counting pass runs before any copying so that the folder gauge has its maximum.
    const int folders = walk.count(walk.root());
    observer.folderGauge(0, folders);

    Result result;
    int position = 0;
    // The destination root is made canonical in the same way as the excluded paths.
    walk.copy(walk.root(), canonicalOrClean(parameters.destination), result, position, folders);
    // The gauge is set to full even when a failed folder cut its subtree short.
    observer.folderGauge(folders, folders);

    if (!walk.databasesCopied().isEmpty()) {
        observer.log(CheckHeading);
        for (const QString& copy : walk.databasesCopied()) {
            observer.currentFile(QStringLiteral("Sprawdzanie: ") + copy);
            const QString check = store::OnlineBackup::integrityCheck(copy);
            // Any answer other than "ok" counts the database as damaged, and the check's text is
            // added to the log.
            if (check == QLatin1String("ok")) {
                observer.log(copy + CheckOk);
                ++result.databases;
            } else {
                observer.log(copy + CheckDamaged + check);
                ++result.damaged;
            }
        }
    }
    // The error count adds failures to damaged databases, the same two counts that Result::ok
    // tests.
    observer.currentFile(QStringLiteral("Skopiowano zbiorów: %1, błędów: %2").arg(result.files).arg(result.failures + result.damaged));
    observer.log(End);
    return result;
}

} // namespace kzp
