/*
 * Builds the takeover's services for the running program and registers the takeover window. The
 * services open a Paradox folder as the source and preview the takeover report under its own
 * title. They switch to a new working directory by starting a second process there and then ending
 * this one.
 */
#include "wiring/TakeoverCommand.h"

#include "app/TFGlowny.h"
#include "app/logic/MainCommands.h"
#include "data/RuleContext.h"
#include "legacy/ParadoxDirectory.h"
#include "maintenance/TFPrzeniesienieDanych.h"
#include "maintenance/logic/Takeover.h"
#include "reports/ReportPrinting.h"
#include "wiring/MaintenanceCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace kzp {

TakeoverServices programTakeoverServices(ReportPrinting& printing)
{
    TakeoverServices services;
    services.openSource = [](const QString& folder, QString& error) -> std::unique_ptr<legacy::Source> {
        // A path that is not a folder yields no source, plus an error naming the path with native
        // separators.
        if (!QFileInfo(folder).isDir()) {
            error = QStringLiteral("Nie ma folderu %1.").arg(QDir::toNativeSeparators(folder));
            return nullptr;
        }
        return std::make_unique<legacy::ParadoxDirectory>(folder);
    };
    services.preview = [&printing](report::Report& report) {
        printing.print(report, true, QStringLiteral("Raport przeniesienia danych"), 1);
    };
    services.openWorkingDirectory = [](const QString& workDir) {
        // This process exits with code 0 only if the new one started. Otherwise it keeps running.
        if (relaunchProgram(workDir))
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    return services;
}

void wireTakeoverCommand(TFGlowny& mainWindow, RuleContext& ctx, TakeoverServices services)
{
    mainWindow.setOpener(
        Command::PrzeniesienieDanych,
        [&mainWindow, &ctx, services] {
            // The services were copied into the opener when it was wired. The preview service
            // still refers to the print routine, which must outlive the opener.
            TFPrzeniesienieDanych window(ctx.dialogs, services, &mainWindow);
            window.exec();
        },
        true);
}

} // namespace kzp
