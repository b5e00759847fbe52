/*
 * Hangs TPotr's post, edit and delete rules on the cursor's callbacks in the constructor and
 * clears them in the destructor, so the rules hold only while the object lives. Copying is deleted
 * because the callbacks capture this. checkPostDate serves both the post callback and
 * DeductionGeneration's direct inserts.
 */
#include "cycle/logic/DeductionRules.h"

#include "common/Dialogs.h"
#include "data/CommonRules.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Cursor.h"

namespace kzp {

namespace {

// Status is trimmed before comparison, so padded codes still count as transferred.
bool transferred(store::Cursor& c)
{
    const QString status = c.field("Status").asString().trimmed();
    return status == QLatin1String("P") || status == QLatin1String("Z");
}

} // namespace

DeductionRules::DeductionRules(RuleContext& ctx, std::function<void()> totalsChanged)
    : m_ctx(ctx), m_totalsChanged(std::move(totalsChanged))
{
    store::Cursor& potr = ctx.dm.TPotr;
    potr.beforePost = [this](store::Cursor& c) { beforePost(c); };
    potr.beforeEdit = [this](store::Cursor& c) { beforeEdit(c); };
    potr.beforeDelete = [this](store::Cursor& c) { beforeDelete(c); };
    potr.afterPost = [this](store::Cursor&) { afterWrite(); };
    potr.afterDelete = [this](store::Cursor&) { afterWrite(); };
}

DeductionRules::~DeductionRules()
{
    store::Cursor& potr = m_ctx.dm.TPotr;
    potr.beforePost = potr.beforeEdit = potr.beforeDelete = potr.afterPost = potr.afterDelete = nullptr;
}

void DeductionRules::checkPostDate(RuleContext& ctx, const QDate& date)
{
    // Dates compare as their yyyy-mm-dd texts; an empty date is the empty text and never passes.
    const QDate closed = ctx.dm.TKasy.field("DataZamkniecia").asDate();
    const QString dateText = date.isValid() ? date.toString(Qt::ISODate) : QString();
    const QString closedText = closed.isValid() ? closed.toString(Qt::ISODate) : QString();
    // With the fund's closing day as the limit, a row dated that day is refused and the next day
    // passes; with no closing date, any valid date passes.
    if (!(dateText > closedText))
        throw store::RuleError(ClosedOnPost);
}

void DeductionRules::beforePost(store::Cursor& c)
{
    checkPostDate(m_ctx, c.field("DataOperacji").asDate());
}

void DeductionRules::beforeEdit(store::Cursor& c)
{
    // The worksheet's batch mode skips the right and status checks, but the post rule still
    // applies.
    if (m_ctx.batch.worksheet)
        return;
    updateRight::requireUpdateRight(m_ctx.session);
    if (transferred(c))
        throw store::RuleError(TransferredOnEdit);
}

void DeductionRules::beforeDelete(store::Cursor& c)
{
    if (m_ctx.batch.worksheet)
        return;
    updateRight::requireUpdateRight(m_ctx.session);
    // The checks run in order: right, closed month, status, then the confirmation, so the first
    // one that fails decides the message.
    if (rules::inClosedMonth(m_ctx.dm, c.field("DataOperacji").asDate()))
        throw store::RuleError(ClosedOnDelete);
    if (transferred(c))
        throw store::RuleError(TransferredOnDelete);
    rules::confirmOrRefuse(m_ctx.dialogs, DeleteQuestion, DeleteCaption, true, false, rules::DeleteDeclined);
}

void DeductionRules::afterWrite()
{
    if (m_ctx.batch.worksheet)
        return;
    if (m_totalsChanged)
        m_totalsChanged();
}

} // namespace kzp
