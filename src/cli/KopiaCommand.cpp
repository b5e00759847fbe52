// kopia: the backup of the working directory into the day's folder of the archive, checked.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "app/logic/MainCommands.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/CopyLogLines.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    RuleContext& ctx = run.ctx;
    // The backup folder is named from today's date. An empty path means it could not be prepared,
    // and that is answered as a storage failure rather than a refusal.
    const QString backup = MainCommands(ctx).prepareBackupFolder(QDate::currentDate());
    if (backup.isEmpty())
        return ExitStorage;
    // The prepared path is split into its parent folder and its last name, the two pieces
    // BackupMaking is given.
    BackupMaking making(ctx.dialogs, QFileInfo(backup).path(), QFileInfo(backup).fileName());
    CopyLogLines log;
    const bool made = making.make(ctx.session.workDir, log);
    // The final folder and the copy log go into the result whether or not the copy succeeded, so a
    // failed backup still shows what was done.
    run.result.insert(QStringLiteral("folder"), making.finalFolder());
    run.result.insert(QStringLiteral("dziennik"), QJsonArray::fromStringList(log.lines));
    // Any failure of make maps to ExitStorage, never to ExitRefused.
    return made ? ExitDone : ExitStorage;
}

} // namespace

CliCommand kopiaCommand()
{
    return {QStringLiteral("kopia"), QString(),
            QStringLiteral("Kopia danych całego katalogu roboczego do folderu KZP__rrrr-mm-dd w folderze archiwum\n"
                           "z danych firmy; każda baza kopii jest sprawdzana, niepełna kopia nie zostaje."),
            {}, {}, 0, false, run};
}

} // namespace kzp::cli
