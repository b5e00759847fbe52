/*
 * Registers the archive commands: the backup copy, the archive window with restore from a backup,
 * and the data purge. The backup path prepares a dated folder and stages the copy through
 * BackupMaking. The copy window then hands the copied files to BackupMaking for publishing. A
 * completed restore ends the event loop with RestartExitCode. relaunchProgram starts a detached
 * copy of the executable in a given directory.
 */
#include "wiring/MaintenanceCommands.h"

#include "app/TFGlowny.h"
#include "app/logic/MainCommands.h"
#include "common/Dialogs.h"
#include "maintenance/TFKasowanieArchiwum.h"
#include "maintenance/TFKasowanieDanych.h"
#include "maintenance/TFKopiowaniePlikow.h"
#include "maintenance/TFOdtwarzanieKopii.h"
#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/BackupRestore.h"
#include "maintenance/logic/DataCopy.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace kzp {

namespace {

// The session's working directory wins; the data module's is used when the session has none.
QString workDirOf(RuleContext& ctx)
{
    return ctx.session.workDir.isEmpty() ? ctx.dm.workDir() : ctx.session.workDir;
}

} // namespace

bool relaunchProgram(const QString& workDir)
{
    // The new process gets no arguments and the working directory as its current directory. The
    // return value says only whether it started.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, workDir);
}

void wireMaintenanceCommands(TFGlowny& mainWindow, RuleContext& ctx)
{
    mainWindow.setOpener(
        Command::KopiowanieDanych,
        [&mainWindow, &ctx] {
            const QString backup = MainCommands(ctx).prepareBackupFolder(QDate::currentDate());
            // An empty path means no backup folder was prepared, and the command stops.
            if (backup.isEmpty())
                return;
            const QString workDir = workDirOf(ctx);
            // The backup's parent folder is the archive and its last component is the backup's
            // name. For example, a backup path A/B gives archive A and name B.
            const QString archive = QFileInfo(backup).path();
            BackupMaking making(ctx.dialogs, archive, QFileInfo(backup).fileName());
            if (!making.prepare()) {
                // The folder error text is followed by the folder name ARCHIWUM.
                ctx.dialogs.error(FileCopier::FolderError + QStringLiteral("ARCHIWUM"), QStringLiteral("Błąd"));
                return;
            }
            TFKopiowaniePlikow copier(ctx.dialogs, &mainWindow);
            // Once the files are copied, the copy window hands the result and its log to
            // BackupMaking, which publishes the staged copy.
            copier.onCopied = [&making](const FileCopier::Result& copied, CopyObserver& log) {
                return making.publish(copied, log);
            };
            // Files are copied into the staging folder, while the window shows the final folder as
            // the destination.
            CopyParameters p = DataCopy::parameters(workDir, making.stagingFolder(), archive);
            p.shownDestination = making.finalFolder();
            // If the copy does not start, the staged backup is abandoned.
            if (!copier.start(p))
                making.abandon();
        },
        true);
    mainWindow.setOpener(
        Command::KasowanieArchiwum,
        [&mainWindow, &ctx] {
            const QString workDir = workDirOf(ctx);
            const QString archive = DataCopy::archiveFolder(ctx.dm, workDir);
            TFKasowanieArchiwum window(ctx.dialogs, archive, &mainWindow);
            // Set by the restore callback to whether the last restore run reported restored.
            bool whole = false;
            window.onRestore = [&](const QString& name) {
                TFOdtwarzanieKopii restore(ctx, workDir, archive, &window);
                restore.choose(name);
                restore.exec();
                whole = restore.restored();
                // The callback's return value tells the archive window whether the program must
                // restart.
                return restore.mustRestart();
            };
            window.exec();
            if (window.restored()) {
                // A restore left unfinished has said so; the next start finishes it.
                if (whole)
                    ctx.dialogs.information(QStringLiteral("Dane odtworzono z kopii.\nProgram uruchomi się ponownie."),
                                            BackupRestore::Caption);
                // Exiting from a zero-delay timer lets the current command return before the event
                // loop ends with the restart code.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(RestartExitCode); });
            }
        },
        true);
    mainWindow.setOpener(
        Command::UsunDane,
        [&mainWindow, &ctx] {
            TFKasowanieDanych window(ctx, &mainWindow);
            window.showWindow();
        },
        true);
}

} // namespace kzp
