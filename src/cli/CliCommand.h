#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kzp::cli {

class CliRun;
class CliDialogs;
struct CliOptions;

// One command of kzp-cli: its name, what --help says of it, the options it needs and takes, and
// the work. The work answers an ExitCode; its figures go into CliRun::result.
struct CliCommand {
    QString name;
    QString synopsis;    // the command's arguments as --help shows them
    QString description; // one or two lines of --help
    QStringList required; // options without which the command cannot run
    QStringList optional;
    int words = 0;        // words after the command (the statement's code)
    // Lays out pages with fonts: the program then runs as a GUI application on the offscreen
    // platform, which never opens a window.
    bool rendersPages = false;
    std::function<int(CliRun&)> run;
    // A command that works outside any working directory of ours, before a login (it makes a new
    // one): it takes the place of `run`.
    std::function<int(const CliOptions&, CliDialogs&, QJsonObject& result)> runAlone;
};

} // namespace kzp::cli
