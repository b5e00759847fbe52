#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kzp {

class CopyObserver;
struct RuleContext;

// What a backup folder holds, as the restore window shows it before anything is done.
struct BackupInfo {
    struct Fund {
        QString folder; // "Kas3"
        QString name;   // NazwaKasy from the backup's fund register
        qint64 size = 0;
    };
    QString name;   // "KZP__2003-11-30"
    QString folder; // its path
    QDate date;
    qint64 size = 0;       // every file of the backup
    qint64 sharedSize = 0; // the working directory's own database
    QList<Fund> funds;
    QString problem;       // why it cannot be restored; empty when it can
};

// Restoring a backup made by the data copy into the working directory. The backup is checked first
// (its databases sound and the working directory's own among them); the current working directory
// is then itself copied into a backup of its own (so a restore can be undone from the archive
// window), and only then the backup's databases replace the current ones, each through SQLite's
// online backup. Files other than databases are not touched. The running program must open the
// working directory again afterwards: its cursors, users and fund still show the data replaced.
class BackupRestore {
public:
    static inline const QString Caption = QStringLiteral("Odtwarzanie kopii");
    static inline const QString NoRight = QStringLiteral("Nie masz uprawnień administratora !!!");
    static inline const QString NoDatabase = QStringLiteral("W kopii brak bazy danych katalogu roboczego !!!");
    static inline const QString NotOurs = QStringLiteral("Folder nie zawiera kopii danych programu KZP !!!");
    static inline const QString Damaged = QStringLiteral("Kopia jest uszkodzona: ");
    static inline const QString SafetyFailed =
        QStringLiteral("Nie udało się skopiować bieżących danych do folderu:\n%1\nDane nie zostały odtworzone !!!");
    static inline const QString ReplaceFailed =
        QStringLiteral("Błąd odtwarzania bazy %1:\n%2\nPoprzednie dane są w kopii %3 !!!");
    static inline const QString Declined = QStringLiteral(" Zrezygnowano z odtwarzania ");

    struct Result {
        bool restored = false;
        bool replacedAny = false; // some database was replaced (the program must reopen)
        QString safetyBackup;     // the name of the backup of the data replaced
    };

    BackupRestore(RuleContext& ctx, const QString& workDir, const QString& archiveFolder);

    // The date of a backup folder's name ("KZP__2003-11-30", also with a time after it).
    static QDate dateOf(const QString& name);
    // The name of the backup made of the current data before a restore.
    static QString safetyName(const QDateTime& now);

    BackupInfo describe(const QString& name) const;
    // A question for the user before restoring.
    static QString question(const BackupInfo& info, const QString& safetyName);

    // Asks, backs up the current data, restores; every outcome is told to the user.
    Result restore(const QString& name, CopyObserver& observer, const QDateTime& now);

private:
    RuleContext& m_ctx;
    QString m_workDir;
    QString m_archive;
};

} // namespace kzp
