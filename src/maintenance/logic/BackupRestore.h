#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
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

// Restoring a backup made by the data copy into the working directory, whole or not at all. Every
// database of the backup is checked before anything changes: sound, carrying the mark of its place
// (the working directory's own or a fund's), and every fund folder known to the backup's fund
// register. The current working directory is then itself backed up (so a restore can be undone
// from the archive window), and the switch to the backup's databases is made by RestoreSwitch, which
// a killed process leaves for the next start to finish or undo. A fund folder made after the backup
// is moved away: it lives on only in that safety backup, so a fund added later never opens another
// fund's old data. Files other than databases are not touched. The running program must open the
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
    static inline const QString Inconsistent =
        QStringLiteral("Kopia jest niespójna: folder %1 nie należy do żadnej kasy z rejestru kas kopii !!!");
    static inline const QString StageFailed =
        QStringLiteral("Nie udało się przygotować danych z kopii:\n%1\nDane nie zostały zmienione !!!");
    static inline const QString ReplaceFailed =
        QStringLiteral("Odtwarzanie nie zostało dokończone:\n%1\nProgram dokończy je przy następnym uruchomieniu. "
                       "Poprzednie dane są w kopii %2 !!!");
    static inline const QString Declined = QStringLiteral(" Zrezygnowano z odtwarzania ");

    struct Result {
        bool restored = false;    // the backup's data is the working directory's, whole
        bool replacedAny = false; // the restore was decided: the program must start again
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
    // Why the backup's databases cannot be restored; empty when they can.
    QString check(const BackupInfo& info, const QSet<QString>& registered) const;

    RuleContext& m_ctx;
    QString m_workDir;
    QString m_archive;
};

} // namespace kzp
