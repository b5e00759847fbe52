/*
 * Builds the chosen statement and passes it to the print function. Statement 1 is the document
 * list F2; 0 and 2 are the account statements F1 and F3. Whatever the print routine does to the
 * session's processing date is undone when `start` returns or throws.
 */
#include "accounting/logic/AccountingStatements.h"

#include "accounting/logic/AccountStatements.h"
#include "accounting/logic/DocumentListF2.h"
#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "report/Report.h"

namespace kzp {

bool AccountingStatements::checkStatement(int statement)
{
    if (statement >= 0 && statement <= 2)
        return true;
    m_ctx.dialogs.error(UnknownStatement, Caption);
    return false;
}

void AccountingStatements::start(int statement, const AccountStatementSelection& selection, bool preview)
{
    if (!checkStatement(statement))
        return;
    std::unique_ptr<report::Report> report;
    if (statement == 1)
        report = makeDocumentListF2(m_ctx.dm, m_ctx.session, selection);
    else
        report = makeAccountStatement(statement == 0 ? AccountStatement::F1 : AccountStatement::F3, m_ctx.dm,
                                      m_ctx.dialogs, m_ctx.session, selection);
    // The date is taken after the report is built, and `Restore`'s destructor writes it back on
    // every way out of `start`, including an exception thrown by the print routine.
    const DateTriple processing = m_ctx.session.processingDate;
    struct Restore {
        Session& session;
        DateTriple date;
        ~Restore() { session.processingDate = date; }
    } restore{m_ctx.session, processing};
    // Without a print function the statement is built and dropped.
    if (m_print)
        m_print(*report, preview, QString(), 1);
}

} // namespace kzp
