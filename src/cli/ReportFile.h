#pragma once

#include <QString>

namespace report { class Report; }

namespace kzp::cli {

// Renders a report and writes it to `path` in the format named on the command line (pdf, xlsx,
// csv, html, txt). The number of pages, or -1 with the reason in `error`.
int writeReport(report::Report& report, const QString& path, const QString& format, QString* error);

} // namespace kzp::cli
