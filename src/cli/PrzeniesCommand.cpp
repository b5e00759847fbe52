// przenies: the books of the previous program (a working directory of its Paradox tables) moved
// into a new working directory of ours, with the report of what was carried over.
#include "cli/CliCommand.h"
#include "cli/CliDialogs.h"
#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/ReportFile.h"

#include "legacy/ParadoxDirectory.h"
#include "maintenance/logic/Takeover.h"
#include "reports/logic/TakeoverReport.h"
#include "report/Report.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace kzp::cli {

namespace {

// Turns the takeover result into the JSON for scripts: per-table counts of rows read, written and
// refused, and each refused row with its table and reason. For each fund it gives the control
// figures from Paradox and ours, with agreement flags per figure and per fund.
QJsonObject resultObject(const TakeoverResult& result)
{
    QJsonArray tables;
    for (const TakeoverTableCount& t : result.tables)
        tables.append(QJsonObject{{QStringLiteral("tabela"), t.table},
                                  {QStringLiteral("odczytane"), t.read},
                                  {QStringLiteral("zapisane"), t.written},
                                  {QStringLiteral("odrzucone"), t.refused}});
    QJsonArray refusals;
    for (const TakeoverRefusal& r : result.refusals)
        refusals.append(QJsonObject{{QStringLiteral("tabela"), r.table},
                                    {QStringLiteral("wiersz"), r.row},
                                    {QStringLiteral("powod"), r.reason}});
    QJsonArray funds;
    for (const FundControlFigures& fund : result.funds) {
        QJsonArray figures;
        for (const ControlFigure& f : fund.figures)
            figures.append(QJsonObject{{QStringLiteral("nazwa"), f.name},
                                       {QStringLiteral("paradox"), f.paradox},
                                       {QStringLiteral("nasze"), f.ours},
                                       {QStringLiteral("zgodne"), f.equal()}});
        funds.append(QJsonObject{{QStringLiteral("kasa"), fund.fundId},
                                 {QStringLiteral("nazwa"), fund.fundName},
                                 {QStringLiteral("zgodne"), fund.equal()},
                                 {QStringLiteral("wielkosci"), figures}});
    }
    return {{QStringLiteral("komunikat"), result.message},
            {QStringLiteral("katalog"), result.targetFolder},
            {QStringLiteral("tabele"), tables},
            {QStringLiteral("odrzucone"), refusals},
            {QStringLiteral("kasy"), funds}};
}

// Runs without a CliRun. It takes the parsed options, the console dialogs and the output object
// directly, since the new working directory has no login yet.
int run(const CliOptions& options, CliDialogs& dialogs, QJsonObject& out)
{
    const QString paradox = QDir::current().absoluteFilePath(options.words.value(0));
    // Only the target path is cleaned of "." and ".." parts and doubled separators. The source
    // path is used as resolved against the current directory.
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(options.words.value(1)));
    // Only the source is checked here; the target path goes to Takeover unchecked.
    if (!QFileInfo(paradox).isDir()) {
        dialogs.error(QStringLiteral("Nie ma folderu %1.").arg(QDir::toNativeSeparators(paradox)), Takeover::Caption);
        return ExitRefused;
    }
    const legacy::ParadoxDirectory source(paradox);
    // Progress of every stage but the per-table one is written to stderr as one line each. The two
    // counters passed with it are ignored.
    Takeover takeover(dialogs, [](Takeover::Stage stage, const QString& text, int, int) {
        if (stage != Takeover::Stage::Table)
            std::fputs((text + '\n').toUtf8().constData(), stderr);
    });
    const TakeoverResult result = takeover.run(source, target);
    // The JSON is filled before the message and the report are handled, so it holds the result
    // even when the takeover failed.
    out = resultObject(result);

    // The exit code starts from the takeover's own success. The report below can only worsen a
    // success, never turn a failure into one.
    int exit = result.succeeded ? ExitDone : ExitRefused;
    if (result.succeeded)
        dialogs.information(result.message, Takeover::Caption);
    else
        dialogs.error(result.message, Takeover::Caption);
    // The report tells what was read and compared, also when the takeover stopped; a refusal before
    // any table was read has nothing to tell.
    if (options.has(QStringLiteral("plik")) && !result.tables.isEmpty()) {
        const QString path = options.value(QStringLiteral("plik"));
        const auto report = makeTakeoverReport(result, paradox, QDate::currentDate());
        QString error;
        // Without --format the report is written as PDF.
        const QString format = options.has(QStringLiteral("format")) ? options.value(QStringLiteral("format"))
                                                                     : QStringLiteral("pdf");
        // A report that cannot be written turns ExitDone into ExitStorage. A takeover that already
        // failed keeps ExitRefused, so the first failure stays visible.
        if (writeReport(*report, path, format, &error) < 0) {
            dialogs.error(QStringLiteral("Nie zapisano raportu do pliku %1: %2").arg(path, error), Takeover::Caption);
            if (exit == ExitDone)
                exit = ExitStorage;
        } else {
            // The report path is added to the JSON only when the file was written.
            out.insert(QStringLiteral("raport"), path);
        }
    }
    return exit;
}

} // namespace

CliCommand przeniesCommand()
{
    // Two positional words and only optional options, with the run slot left empty. The handler is
    // set afterwards through runAlone.
    CliCommand command{
        QStringLiteral("przenies"), QStringLiteral("<katalog tabel Paradox> <nowy katalog roboczy> [--plik <raport> --format pdf|xlsx|...]"),
        QStringLiteral("Przeniesienie danych z tabel Paradox poprzedniego programu do NOWEGO katalogu roboczego,\n"
                       "sprawdzone wielkościami kontrolnymi co do grosza; bez logowania (katalog roboczy jeszcze\n"
                       "nie istnieje). Wiersze, których nie można przenieść, są pomijane tylko z --tak. --plik\n"
                       "zapisuje \"Raport przeniesienia danych\". Przeniesieni użytkownicy zmieniają hasło przy\n"
                       "pierwszym logowaniu w programie kzp."),
        {}, {QStringLiteral("plik"), QStringLiteral("format")}, 2, true, {}};
    // The handler takes options and dialogs directly instead of a CliRun.
    command.runAlone = run;
    return command;
}

} // namespace kzp::cli
