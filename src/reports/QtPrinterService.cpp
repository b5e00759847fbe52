/*
 * Carries out printing for the reports. A print dialog sets up the printer, page sets go to
 * printPageSet, and text files go to an external program started with the configured arguments
 * followed by the file's path.
 */
#include "reports/QtPrinterService.h"

#include "report/PagePrinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace kzp {

QtPrinterService::QtPrinterService(QString textPrintProgram, QStringList textPrintArguments)
    : m_program(std::move(textPrintProgram)), m_arguments(std::move(textPrintArguments))
{
}

bool QtPrinterService::setup(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrinterService::print(const report::PageSet& pages, QPrinter& printer)
{
    return report::printPageSet(pages, printer);
}

bool QtPrinterService::printTextFile(const QString& path, QString* error)
{
    QProcess process;
    // The arguments are copied, so the stored list never grows by the path.
    process.start(m_program, QStringList(m_arguments) << path);
    // Waits at most ten seconds for the program to start.
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_program, process.errorString());
        return false;
    }
    // Waits up to a minute; a timeout, an abnormal end or a non-zero exit code reports the
    // program's standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

} // namespace kzp
