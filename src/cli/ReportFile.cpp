/*
 * Renders a report into its pages and exports them to a file in a format chosen by name from the
 * command line. The result is the page count, or -1 when the export fails.
 */
#include "cli/ReportFile.h"

#include "report/ExportFormat.h"
#include "report/Report.h"

namespace kzp::cli {

namespace {

report::ExportFormat::Kind formatOf(const QString& name)
{
    if (name == QLatin1String("pdf"))
        return report::ExportFormat::Pdf;
    if (name == QLatin1String("xlsx"))
        return report::ExportFormat::Xlsx;
    if (name == QLatin1String("csv"))
        return report::ExportFormat::Csv;
    if (name == QLatin1String("html"))
        return report::ExportFormat::Html;
    // Any other name, including "txt", an empty one and a mistyped one, falls back to plain text
    // rather than failing.
    return report::ExportFormat::Text;
}

} // namespace

int writeReport(report::Report& report, const QString& path, const QString& format, QString* error)
{
    const report::PageSet pages = report.run();
    if (!report::exportPages(pages, path, formatOf(format), error))
        return -1;
    // The page count is that of the rendered set and is returned only after the export succeeded.
    return pages.pageCount();
}

} // namespace kzp::cli
