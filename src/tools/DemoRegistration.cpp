/*
 * Runs the program's LedgerRegistration over one fund's month as an unattended clerk. The clerk's
 * session has every right, user identifier 1, and a processing date on the last day of the month.
 * The data module is pointed at the fund's folder for that month and its fund cursors are opened
 * before the run, then closed and pointed back at plain names afterwards. A run that stops early
 * or skips any row is an error.
 */
#include "tools/DemoRegistration.h"

#include "common/Dialogs.h"
#include "cycle/logic/LedgerRegistration.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"

#include <stdexcept>

namespace kzp::demo {

namespace {

// The clerk of the demo: says yes to every question; an error means the demo data are wrong.
class AgreeingDialogs : public Dialogs {
public:
    Button show(const Message& message) override
    {
        // An error message turns into an exception carrying its caption and text, which aborts the
        // demo build.
        if (message.icon == Icon::Error)
            throw std::runtime_error((message.caption + QStringLiteral(": ") + message.text).toStdString());
        // Yes is answered wherever it is offered; otherwise Ok.
        return (message.buttons & Yes) ? Yes : Ok;
    }
};

} // namespace

void registerDemoMonth(TDM& dm, const QString& fundFolder, const QDate& month)
{
    Session session;
    for (bool& right : session.currentUser.rights)
        right = true;
    session.currentUser.identyfikator = 1;
    session.processingDate = DateTriple::fromDate(QDate(month.year(), month.month(), month.daysInMonth()));
    AgreeingDialogs dialogs;
    RuleContext ctx{dm, session, dialogs, {}};

    dm.pointAtFund(fundFolder, month.year(), month.month());
    dm.openFundCursors();
    const LedgerRegistration::Result r = LedgerRegistration(ctx).run();
    dm.closeFundCursors();
    dm.pointAtPlainNames();
    // A registration that did not finish, or skipped even one row, fails the demo.
    if (!r.done || r.skipped != 0)
        throw std::runtime_error("demo: the month's deductions were not all registered");
}

} // namespace kzp::demo
