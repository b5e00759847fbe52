// zestawienie: one statement of a fund for a month, saved to a file instead of the preview.
#include "cli/CliCommand.h"
#include "cli/CliDialogs.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"
#include "cli/ReportFile.h"

#include "accounting/logic/AccountingStatements.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "report/Report.h"
#include "reports/logic/DeductionsListZ6.h"
#include "reports/logic/DepartmentListS1.h"
#include "reports/logic/MemberStatementChoice.h"

namespace kzp::cli {

namespace {

// Member statements are chosen by the number after their letter, so Z1 gives 1. Z6 is not in this
// list because it has its own list with its own selection.
const QStringList MemberStatements = {QStringLiteral("Z1"), QStringLiteral("Z2"), QStringLiteral("Z3"),
                                      QStringLiteral("Z4"), QStringLiteral("Z7")};
// Account statements are started by their index in this list: F1 is 0, F2 is 1, F3 is 2.
// Reordering the list changes which statement each code prints.
const QStringList AccountStatements = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};

// Renders the statement and writes it; the exit code.
int save(CliRun& run, report::Report& statement)
{
    const QString path = run.options.value(QStringLiteral("plik"));
    QString error;
    // The format name is passed on as typed, so writeReport's fallback to text applies to unknown
    // names.
    const int pages = writeReport(statement, path, run.options.value(QStringLiteral("format")), &error);
    if (pages < 0) {
        // The value refuse returns is ignored here; a file that cannot be written always answers
        // ExitStorage.
        run.refuse(QStringLiteral("Nie zapisano zestawienia do pliku %1: %2").arg(path, error),
                   QStringLiteral("Kontrola generowania wydruku."));
        return ExitStorage;
    }
    run.result.insert(QStringLiteral("plik"), path);
    run.result.insert(QStringLiteral("strony"), pages);
    return ExitDone;
}

int run(CliRun& run)
{
    // The code is upper-cased, so "z1" and "Z1" are the same statement. A missing word gives the
    // empty code, which is refused as unknown.
    const QString code = run.options.words.value(0).toUpper();
    const bool fundless = code == QLatin1String("S1");
    if (!MemberStatements.contains(code) && !AccountStatements.contains(code) && code != QLatin1String("Z6") && !fundless)
        return run.refuse(QStringLiteral("Nieznany rodzaj wydruku !!! (%1)").arg(code),
                          QStringLiteral("Kontrola generowania wydruku."));
    // --kasa is declared optional so that S1 can go without it. Every other statement checks for
    // it here and answers as a bad command line.
    if (!fundless && !run.options.has(QStringLiteral("kasa"))) {
        run.dialogs.error(QStringLiteral("Zestawienie %1 wymaga opcji --kasa.").arg(code), QStringLiteral("kzp-cli"));
        return ExitBadArguments;
    }
    run.result.insert(QStringLiteral("zestawienie"), code);
    RuleContext& ctx = run.ctx;
    // S1 is made from the data manager and session without opening any fund.
    if (fundless) {
        const auto statement = makeDepartmentListS1(ctx.dm, ctx.session);
        return save(run, *statement);
    }
    // All the remaining statements need the fund opened first, since they read the session's
    // processing date.
    if (!run.openFund())
        return ExitRefused;
    const DateTriple& date = ctx.session.processingDate;

    if (code == QLatin1String("Z6")) {
        // Z6 is made with a default selection, with no choice passed from the command line.
        const auto statement = makeDeductionsListZ6(ctx.dm, ctx.session, Z6Selection{});
        return save(run, *statement);
    }
    // The statement callbacks below set exit when they save. If a statement never calls back,
    // ExitRefused is returned.
    int exit = ExitRefused; // stays so when the statement refuses to start
    if (AccountStatements.contains(code)) {
        // The callback gets the rendered statement, and the exit of the last save it made is what
        // the command returns.
        AccountingStatements statements(ctx, [&](report::Report& statement, bool, const QString&, int) {
            exit = save(run, statement);
        });
        AccountStatementSelection selection;
        selection.year = date.year;
        selection.month = date.month;
        statements.start(int(AccountStatements.indexOf(code)), selection, false);
        return exit;
    }
    StatementSelection selection;
    // The digits after the letter become the statement number, for example "Z7" becomes 7.
    selection.number = code.mid(1).toInt();
    selection.setMonth(date.year, date.month);
    MemberStatementChoice choice(ctx.dm, ctx.session, ctx.dialogs);
    // The last argument is false, as in the account statement call above, and the callback saves
    // the statement instead of showing a preview.
    choice.print(selection, false, [&](report::Report& statement, bool) { exit = save(run, statement); });
    return exit;
}

} // namespace

CliCommand zestawienieCommand()
{
    // month, format and file are required and --kasa is optional. There is one positional word,
    // the statement code.
    return {QStringLiteral("zestawienie"),
            QStringLiteral("<Z1|Z2|Z3|Z4|Z6|Z7|F1|F2|F3|S1> --kasa <n> --miesiac <rrrr-mm>\n"
                           "                --format pdf|xlsx|csv|txt|html --plik <plik>"),
            QStringLiteral("Zestawienie kasy za miesiąc zapisane do pliku; S1 (słownik działów) bez --kasa."),
            {QStringLiteral("miesiac"), QStringLiteral("format"), QStringLiteral("plik")},
            {QStringLiteral("kasa")}, 1, true, run};
}

} // namespace kzp::cli
