#pragma once

namespace kzp::cli {

// What kzp-cli answers to the shell.
enum ExitCode : int {
    ExitDone = 0,         // the command did its work
    ExitRefused = 1,      // the program refused (its message on stderr)
    ExitBadArguments = 2, // the command line cannot be understood
    ExitStorage = 3,      // the data or a file could not be read or written
};

} // namespace kzp::cli
