#pragma once

#include "legacy/Source.h"

#include <functional>
#include <memory>

namespace report {
class Report;
}

namespace kzp {

// What the takeover's window needs from the rest of the program.
struct TakeoverServices {
    // The previous program's working directory in that folder, read through the Paradox reader;
    // null with the reason in `error` when it cannot be opened.
    std::function<std::unique_ptr<legacy::Source>(const QString& folder, QString& error)> openSource;
    // Shows a report in the preview (print, PDF, XLSX from there).
    std::function<void(report::Report&)> preview;
    // Starts working in that working directory.
    std::function<void(const QString& workDir)> openWorkingDirectory;
};

} // namespace kzp
