// zamknij: the month closing of a fund, only of the month the command names.
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "cli/ExitCode.h"

#include "cycle/logic/MonthClosing.h"
#include "data/RuleContext.h"

namespace kzp::cli {

namespace {

int run(CliRun& run)
{
    if (!run.selectFund())
        return ExitRefused;
    MonthClosing closing(run.ctx);
    if (!closing.mayOpen())
        return ExitRefused;
    // Closing moves the fund's closing date on by one month whatever the month asked for: a
    // scheduled run repeated by mistake must not close the month after.
    const QDate next = closing.shownDate(MonthClosing::Mode::Close);
    const QDate asked = run.processingDate();
    if (next.year() != asked.year() || next.month() != asked.month())
        return run.refuse(QStringLiteral("Kasa ma zamknięty miesiąc %1; następny do zamknięcia jest %2, nie %3 !!!")
                              .arg(closing.closingDate().toString(QStringLiteral("yyyy-MM")),
                                   next.toString(QStringLiteral("yyyy-MM")), asked.toString(QStringLiteral("yyyy-MM"))),
                          QStringLiteral("Kontrola zamknięcia"));
    const bool closed = closing.close();
    run.result.insert(QStringLiteral("zamknieta"), closing.closingDate().toString(Qt::ISODate));
    return run.outcome(closed);
}

} // namespace

CliCommand zamknijCommand()
{
    return {QStringLiteral("zamknij"), QStringLiteral("--kasa <n> --miesiac <rrrr-mm>"),
            QStringLiteral("Zamknięcie miesiąca kasy; odmowa, gdy miesiąc nie jest następnym po ostatnio\n"
                           "zamkniętym. Zamknięcie grudnia tworzy bilans otwarcia nowego roku."),
            {QStringLiteral("kasa"), QStringLiteral("miesiac")}, {}, 0, false, run};
}

} // namespace kzp::cli
