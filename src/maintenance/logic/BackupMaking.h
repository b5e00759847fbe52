#pragma once

#include "maintenance/logic/FileCopier.h"

#include <QString>

namespace kzp {

class Dialogs;

// Making one backup of the working directory so that a backup is complete or is not there at all.
// The copy is built in a staging folder beside the backups (".KZP__yyyy-mm-dd.niepelna": a name
// that starts with a dot is never listed nor copied) and gets the backup's name only when every
// file is copied, every database checked and everything flushed to the disk. An earlier backup of
// the same name is swapped out in one step (the two folders exchange their names) and only then
// removed, so a failure or a killed process at any moment leaves the earlier backup whole. What an
// interrupted backup left behind is removed by the next one.
class BackupMaking {
public:
    static inline const QString Caption = QStringLiteral("Archiwizacja");
    static inline const QString StagingSuffix = QStringLiteral(".niepelna");
    static inline const QString Failed =
        QStringLiteral("Kopia danych nie została wykonana !!!\n%1\nWcześniejsze kopie pozostały bez zmian.");
    static inline const QString CopyErrors =
        QStringLiteral("Błędów kopiowania: %1, uszkodzonych kopii baz danych: %2 (szczegóły w dzienniku kopiowania).");
    static inline const QString NoDatabase = QStringLiteral("W kopii brak bazy danych katalogu roboczego.");
    static inline const QString NotAFolder = QStringLiteral("%1 nie jest folderem kopii: nie zostanie zastąpiony.");

    BackupMaking(Dialogs& dialogs, const QString& archiveFolder, const QString& name);

    QString finalFolder() const;
    QString stagingFolder() const;

    // A fresh, empty staging folder; what an interrupted backup left in the archive is removed
    // first. False when the folder cannot be made.
    bool prepare();
    // After the copy into the staging folder: the backup gets its name when the copy is complete,
    // otherwise the staging folder is removed. A failure is told to the user; answers success.
    bool publish(const FileCopier::Result& copied, CopyObserver& observer);
    // The copy did not run (declined): the staging folder goes.
    void abandon();

    // The whole backup without a question: prepare, copy `workDir`, publish.
    bool make(const QString& workDir, CopyObserver& observer);

    // The reason of a failed system call, in Polish.
    static QString systemError(int error);

private:
    bool fail(const QString& reason);
    bool swapIn();

    Dialogs& m_dialogs;
    QString m_archive;
    QString m_name;
};

} // namespace kzp
