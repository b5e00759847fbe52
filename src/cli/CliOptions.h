#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kzp::cli {

// The command line of kzp-cli taken apart: the options of the whole program, the command, its
// words and its options. Options may stand anywhere, as "--name value" or "--name=value".
struct CliOptions {
    QString workDir;      // --katalog; the current folder when not given
    QString user;         // --uzytkownik
    QString passwordFile; // --haslo-plik
    bool json = false;    // --json
    bool yes = false;     // --tak
    bool help = false;    // --help, -h
    QString command;
    QStringList words;            // what follows the command that is not an option
    QMap<QString, QString> values; // the command's options by name, without the dashes
    QString error;                 // why the line cannot be understood; empty when it can

    static CliOptions parse(const QStringList& arguments);

    // The options a command may take, each with a value.
    static const QStringList CommandOptions;

    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// "2003-06": the year and month of --miesiac; false when the text is not such a month.
bool parseMonth(const QString& text, int* year, int* month);

} // namespace kzp::cli
