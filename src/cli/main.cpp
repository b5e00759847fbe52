// kzp-cli: the program's commands without windows, for the system's scheduler and scripts.
#include "cli/CliProgram.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <memory>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Statements lay out their pages with fonts, which need a GUI application; the offscreen
    // platform gives one without a display and never shows a window.
    std::unique_ptr<QCoreApplication> app;
    if (kzp::cli::CliProgram::rendersPages(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kzp-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KZP_VERSION));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return kzp::cli::CliProgram::run(arguments);
}
