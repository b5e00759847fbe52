#pragma once

#include <QString>

namespace kzp {

class TFGlowny;
struct RuleContext;

// The exit code with which the program ends its event loop to be started again on the same working
// directory (after a backup was restored into it).
constexpr int RestartExitCode = 75;

// Starts the program again in the working directory, once this process has let the directory go.
bool relaunchProgram(const QString& workDir);

// Connects the main window's archive commands: the data copy, the archive deletion window (with
// the restore of a backup, after which the program starts again) and the data purge.
void wireMaintenanceCommands(TFGlowny& mainWindow, RuleContext& ctx);

} // namespace kzp
