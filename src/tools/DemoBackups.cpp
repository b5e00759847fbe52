/*
 * Makes two backups of a working directory with the program's own BackupMaking copier. The
 * database is opened only long enough to read the archive folder from the company data, and it is
 * closed before any copying. The folder is then created, and one backup is made for 14 days back
 * and one for 7, each named from its date. Any failure throws std::runtime_error, carrying the
 * copier's log lines for a failed backup.
 */
#include "tools/DemoBackups.h"

#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/DataCopy.h"
#include "common/Dialogs.h"
#include "maintenance/logic/CopyLogLines.h"
#include "data/TDM.h"
#include "store/Database.h"

#include <QDir>
#include <QStringList>
#include <stdexcept>

namespace kzp::demo {

namespace {

// Answers nothing: the copy is made without asking.
class NoDialogs : public Dialogs {
public:
    Button show(const Message&) override { return No; }
};

} // namespace

void makeDemoBackups(const QString& workDir, const QDate& today)
{
    QString archive;
    {
        // Scoped so the database is closed again before the copier runs.
        store::Database db;
        db.open(workDir);
        TDM dm(db);
        archive = DataCopy::archiveFolder(dm, workDir);
    }
    if (archive.isEmpty() || !QDir().mkpath(archive))
        throw std::runtime_error("Brak folderu archiwum w danych firmy");
    NoDialogs dialogs;
    // The older backup is made first.
    for (int daysBack : {14, 7}) {
        CopyLogLines log; // kept for an error message
        if (!BackupMaking(dialogs, archive, DataCopy::folderName(today.addDays(-daysBack))).make(workDir, log))
            throw std::runtime_error(qPrintable(log.lines.join('\n')));
    }
}

} // namespace kzp::demo
