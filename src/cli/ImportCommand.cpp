// import: what the payroll withheld in the month, from its lists (lis) or cards (kart).
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "cycle/logic/PayrollImport.h"
#include "data/RuleContext.h"
#include "data/Session.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    // The fund is opened before anything is imported. The month is then taken from the session's
    // processing date, not from the raw option text.
    if (!run.openFund())
        return ExitRefused;
    // Only the exact text "lis" selects the lists. Any other value of --zrodlo, including a
    // different case or a misspelling, falls through to the cards.
    const auto source = run.options.value(QStringLiteral("zrodlo")) == QLatin1String("lis") ? PayrollImport::Source::Lis
                                                                                            : PayrollImport::Source::Kart;
    const DateTriple& month = run.ctx.session.processingDate;
    const PayrollImport::Result result = PayrollImport(run.ctx).run(source, month.year, month.month);
    run.result.insert(QStringLiteral("pozycje"), result.booked);
    run.result.insert(QStringLiteral("odrzucone"), result.refused);
    run.result.insert(QStringLiteral("pliki"), result.files);
    run.result.insert(QStringLiteral("wpisowe"), result.entryFees);
    run.result.insert(QStringLiteral("skladki"), result.contributions);
    run.result.insert(QStringLiteral("raty"), result.installments);
    // The exit code depends only on the import's done flag. Booked, refused and file counts are
    // reported either way.
    return run.outcome(result.done);
}

} // namespace

CliCommand importCommand()
{
    // zrodlo is required here together with kasa and miesiac, and there are no positional words.
    return {QStringLiteral("import"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm> --zrodlo lis|kart"),
            QStringLiteral("Import potrąceń z PŁAC (listy LIS lub kartoteki KART) za miesiąc; powtórny import\n"
                           "zastępuje poprzedni i wymaga --tak."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac"), QStringLiteral("zrodlo")}, {}, 0, false, run};
}

} // namespace kzp::cli
