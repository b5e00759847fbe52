#pragma once

#include <QString>
#include <QStringList>

namespace kzp {

class Dialogs;

// The backups of the archive folder ("KZP__…" folders made by the data copy): listing them, newest
// first, and deleting one of them. At least one backup always remains: deletion is possible only
// while two or more are listed. A backup is deleted whole, every level of it; what cannot be
// removed (a file marked read-only stays, and so do the folders holding it) is named to the user,
// so nothing is left half-deleted without a word. Only real folders are backups: a symbolic link
// named like one is neither listed nor followed.
class ArchiveDeletion {
public:
    static inline const QString Question = QStringLiteral("Czy kasujesz kopię z wybranego dnia ???");
    static inline const QString QuestionCaption = QStringLiteral("K A S O W A N I E");
    static inline const QString Declined = QStringLiteral(" Zrezygnowano z kasowania ");
    static inline const QString Failed = QStringLiteral("Nie powiodło się skasowanie katalogu  ");
    static inline const QString FailedCaption = QStringLiteral("K A S O W A N I E     A R C H I W U M");
    static inline const QString NotRemoved = QStringLiteral("Nie usunięto:");
    static inline const QString Deleted = QStringLiteral("Skasowano kopię %1:\n%2");
    static inline const QString NotABackup =
        QStringLiteral("To nie jest folder kopii, lecz dowiązanie do innego miejsca. Nie zostało skasowane:\n");

    enum class Outcome { NotAllowed, Declined, Deleted, Failed };

    ArchiveDeletion(Dialogs& dialogs, const QString& archiveFolder) : m_dialogs(dialogs), m_archive(archiveFolder) {}

    // Names of the backup folders, newest first (their names end in the date).
    QStringList list() const { return backupsIn(m_archive); }
    static QStringList backupsIn(const QString& archiveFolder);
    static bool canDelete(int listed) { return listed >= 2; }

    // "Kasuj" on the backup of that name: asks, deletes, and tells what could not be removed.
    Outcome remove(const QString& name);

    QString folderOf(const QString& name) const;

private:
    Dialogs& m_dialogs;
    QString m_archive;
};

} // namespace kzp
