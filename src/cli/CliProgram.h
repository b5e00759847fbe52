#pragma once

#include <QStringList>

namespace kzp::cli {

// kzp-cli: one command of the program for one user in one working directory, without windows.
// The same start as the program's (an interrupted restore finished, the working directory opened
// and brought up to date, the record rules installed), the same instance lock, the same login and
// rights; then the command, and an exit code.
class CliProgram {
public:
    // Runs the command line (without the program's name); answers the exit code.
    static int run(const QStringList& arguments);

    // Whether the command line names a command that lays out pages with fonts (a statement). It
    // decides, before the application object is made, whether it must be a GUI application.
    static bool rendersPages(const QStringList& arguments);

    static QString helpText();
};

} // namespace kzp::cli
