/*
 * Installs every record rule the program needs on the data module, in a fixed sequence. The ledger
 * and accounting rule objects are returned to the caller.
 */
#include "app/logic/ProgramRules.h"

#include "cycle/logic/PayrollExportRecovery.h"
#include "data/AccountingRules.h"
#include "data/DepartmentRules.h"
#include "data/FundOpening.h"
#include "data/FundRegisterRules.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UserRules.h"
#include "transfers/logic/TransferRecovery.h"

namespace kzp {

ProgramRules ProgramRules::install(RuleContext& ctx)
{
    Session& session = ctx.session;
    // The lambda holds the session by reference, so the session must outlive every use of this
    // name look-up through the data module.
    ctx.dm.userFullName = [&session](int id) { return session.userFullName(id); };
    FundOpening::installHrRegisterRule(ctx);
    installFundRegisterRules(ctx);
    installUserRules(ctx);
    installDepartmentRules(ctx);
    PayrollExportRecovery::install(ctx);
    TransferRecovery::install(ctx);
    ProgramRules rules;
    rules.ledger = installLedgerRules(ctx);
    rules.accounting = installAccountingRules(ctx);
    return rules;
}

} // namespace kzp
