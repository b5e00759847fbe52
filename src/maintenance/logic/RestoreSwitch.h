#pragma once

#include <QString>
#include <QStringList>

namespace kzp {

class CopyObserver;
class Dialogs;

// The switch of the working directory from its current databases to those of a backup, made so
// that a process killed at any moment leaves either the current data or the restored data whole.
//
// A plan file beside the working directory's database records the switch. First, with the plan
// marked "prepared", each database of the backup is copied beside the live one it replaces
// (dane.sqlite-odtworzona), checked and flushed. Then the plan is marked "committed" in one rename:
// from then on the restore is decided. The staged databases are then copied over the live ones
// (each copy is one transaction of the live database), the fund folders the backup does not know
// are moved away, the staged files removed and the plan removed last. A plan found at start-up is
// finished from what the files hold: a prepared one is undone (the staged copies go, the live data
// was never touched), a committed one is carried out again from its staged copies, which stay until
// every live database has been replaced.
class RestoreSwitch {
public:
    static inline const QString PlanFile = QStringLiteral("dane.sqlite-odtwarzanie");
    static inline const QString StagedFile = QStringLiteral("dane.sqlite-odtworzona");
    static inline const QString Caption = QStringLiteral("Odtwarzanie kopii");
    static inline const QString Finished =
        QStringLiteral("Dokończono odtwarzanie danych z kopii %1, przerwane przy poprzednim uruchomieniu programu.");
    static inline const QString Undone =
        QStringLiteral("Odtwarzanie danych z kopii %1 zostało przerwane przed zmianą danych.\n"
                       "Dane pozostały takie, jak przed odtwarzaniem.");
    static inline const QString NotFinished =
        QStringLiteral("Nie udało się dokończyć odtwarzania danych z kopii %1:\n%2\n"
                       "Dane nie zostaną otwarte, dopóki odtwarzanie nie zostanie dokończone. "
                       "Zwolnij miejsce na dysku lub usuń przyczynę błędu i uruchom program ponownie.");

    struct Plan {
        QString backup;        // the backup's name, for the messages
        QStringList databases; // folders below the working directory whose database is replaced ("" is its own)
        QStringList dropped;   // fund folders the backup does not know: moved away
        bool committed = false;
    };

    explicit RestoreSwitch(const QString& workDir) : m_workDir(workDir) {}

    // Copies the backup's databases beside the live ones under a prepared plan. An empty answer
    // when every copy is made, checked and flushed; otherwise what went wrong, with every staged
    // copy and the plan removed again.
    QString stage(const QString& backupFolder, const Plan& plan, CopyObserver& observer);
    // Decides the restore. An empty answer on success.
    QString commit(Plan& plan);
    // Replaces the live databases by the staged ones and cleans up. An empty answer on success;
    // otherwise the plan stays committed and the next start carries it out.
    QString complete(const Plan& plan, CopyObserver* observer = nullptr);
    // Removes the staged copies and the plan of a restore that was not committed.
    void undo(const Plan& plan);

    // The plan left in the working directory, if any (false when there is none).
    bool pending(Plan& plan) const;

    // At start-up, before the working directory is opened: finishes or undoes a restore left
    // half-way and tells the user which. False when a committed restore could not be finished:
    // the data is then not whole and must not be opened (the user has been told).
    static bool finishPending(const QString& workDir, Dialogs& dialogs);

private:
    QString planPath() const;
    QString livePath(const QString& folder) const;
    QString stagedPath(const QString& folder) const;
    QString writePlan(const Plan& plan);

    QString m_workDir;
};

} // namespace kzp
