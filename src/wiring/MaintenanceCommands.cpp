#include "wiring/MaintenanceCommands.h"

#include "app/TFGlowny.h"
#include "app/logic/MainCommands.h"
#include "common/Dialogs.h"
#include "maintenance/TFKasowanieArchiwum.h"
#include "maintenance/TFKasowanieDanych.h"
#include "maintenance/TFKopiowaniePlikow.h"
#include "maintenance/TFOdtwarzanieKopii.h"
#include "maintenance/logic/BackupRestore.h"
#include "maintenance/logic/DataCopy.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QTimer>

namespace kzp {

namespace {

QString workDirOf(RuleContext& ctx)
{
    return ctx.session.workDir.isEmpty() ? ctx.dm.workDir() : ctx.session.workDir;
}

} // namespace

bool relaunchProgram(const QString& workDir)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, workDir);
}

void wireMaintenanceCommands(TFGlowny& mainWindow, RuleContext& ctx)
{
    mainWindow.setOpener(
        Command::KopiowanieDanych,
        [&mainWindow, &ctx] {
            // The main window has made the day's folder before calling this.
            const QString backup = MainCommands(ctx).prepareBackupFolder(QDate::currentDate());
            if (backup.isEmpty())
                return;
            const QString workDir = workDirOf(ctx);
            TFKopiowaniePlikow copier(ctx.dialogs, &mainWindow);
            copier.start(DataCopy::parameters(workDir, backup, DataCopy::archiveFolder(ctx.dm, workDir)));
        },
        true);
    mainWindow.setOpener(
        Command::KasowanieArchiwum,
        [&mainWindow, &ctx] {
            const QString workDir = workDirOf(ctx);
            const QString archive = DataCopy::archiveFolder(ctx.dm, workDir);
            TFKasowanieArchiwum window(ctx.dialogs, archive, &mainWindow);
            window.onRestore = [&](const QString& name) {
                TFOdtwarzanieKopii restore(ctx, workDir, archive, &window);
                restore.choose(name);
                restore.exec();
                return restore.restored();
            };
            window.exec();
            if (window.restored()) {
                ctx.dialogs.information(QStringLiteral("Dane odtworzono z kopii.\nProgram uruchomi się ponownie."),
                                        BackupRestore::Caption);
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
