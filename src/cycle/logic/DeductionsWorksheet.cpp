/*
 * Keeps the state behind the deductions worksheet on the month's table TPotr and runs its bulk
 * actions. open() and close() form a pair around a session: open() saves and clears the members'
 * filter once, close() restores it, and the destructor calls close() so the filter comes back even
 * if the caller never did. Every action that changes rows ends by calling recomputeTotals(), which
 * fires totalsChanged for the window. The two deletions run inside the worksheet's batch mode and
 * one database transaction, then refresh the cursors.
 */
#include "cycle/logic/DeductionsWorksheet.h"

#include "common/Dialogs.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/DeductionRules.h"
#include "cycle/logic/GeneratedLedgerRows.h"
#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

namespace kzp {

namespace {

// Sort order used while the generation window is shown, so rows follow member identifiers.
const QString MemberOrder = QStringLiteral("IdentyfikatorPracownika");
// The worksheet's normal sort order, restored once the generation window returns or throws.
const QString WorksheetOrder = QStringLiteral("Nazwisko;Identyfikator;IdentyfikatorPracownika");

// Lowers a switch on every way out.
struct Lowered {
    // Holds a reference, not a copy, so the function passed in must outlive the guard; the callers
    // pass their own parameters, which do.
    const std::function<void(bool)>& f;
    explicit Lowered(const std::function<void(bool)>& s) : f(s)
    {
        // An empty function means the caller has no switch, so both ends skip the call; the
        // destructor runs on a throw too, so the switch is lowered when the transaction fails.
        if (f)
            f(true);
    }
    ~Lowered()
    {
        if (f)
            f(false);
    }
};

} // namespace

// The rules object gets a callback that captures this; it is owned through m_rules and so is
// destroyed with the worksheet.
DeductionsWorksheet::DeductionsWorksheet(RuleContext& ctx)
    : m_ctx(ctx), m_rules(std::make_unique<DeductionRules>(ctx, [this] { recomputeTotals(); }))
{
}

DeductionsWorksheet::~DeductionsWorksheet()
{
    // Closing here restores the members' filter even when the owner never called close().
    close();
}

void DeductionsWorksheet::open()
{
    TDM& dm = m_ctx.dm;
    // The cursor is opened only when the month's table exists; otherwise it stays closed, and
    // search() then does nothing.
    if (!dm.TPotr.isOpen() && store::Tables(dm.database()).exists(dm.TPotr.table()))
        dm.TPotr.open();
    // The m_open guard means a second open() does not overwrite the saved filter with the already
    // cleared value, so close() still restores the original.
    if (!m_open) {
        m_savedFilter = dm.TCzlonkowie.isFiltered();
        dm.TCzlonkowie.setFiltered(false);
        m_open = true;
    }
    // Totals are worked out on every open() call, including repeated ones.
    recomputeTotals();
}

void DeductionsWorksheet::close()
{
    // Calling close() without open(), or twice, changes nothing.
    if (!m_open)
        return;
    m_open = false;
    m_ctx.dm.TCzlonkowie.setFiltered(m_savedFilter);
}

void DeductionsWorksheet::recomputeTotals()
{
    m_totals = DeductionTotals::of(m_ctx.dm.database(), m_ctx.dm.TPotr.table());
    if (totalsChanged)
        totalsChanged();
}

void DeductionsWorksheet::search(const QString& text)
{
    store::Cursor& potr = m_ctx.dm.TPotr;
    // No jump while a row is being typed, so the edited record is not moved away from.
    if (!potr.isOpen() || potr.isEditing())
        return;
    potr.findNearest({text});
}

bool DeductionsWorksheet::mayUpdate() const
{
    return m_ctx.session.hasRight(RightUpdate);
}

bool DeductionsWorksheet::generate(const std::function<void()>& showWindow)
{
    TDM& dm = m_ctx.dm;
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    // The rights check comes first, so a user without rights is never told about the closed month.
    if (DeductionMonth::isClosed(dm, DeductionMonth::of(m_ctx.session))) {
        m_ctx.dialogs.error(ClosedForGeneration, QStringLiteral("Kontrola operacji."));
        return false;
    }
    store::Cursor& potr = dm.TPotr;
    potr.checkBrowseMode();
    // Paired with enableControls() on both the normal and the exception path below.
    potr.disableControls();
    {
        BatchModeGuard batch(m_ctx.batch.worksheet);
        potr.setIndexFieldNames(MemberOrder);
        try {
            showWindow();
        } catch (...) {
            potr.setIndexFieldNames(WorksheetOrder);
            potr.enableControls();
            throw;
        }
    }
    potr.setIndexFieldNames(WorksheetOrder);
    potr.enableControls();
    recomputeTotals();
    return true;
}

int DeductionsWorksheet::deleteRows(const QString& condition)
{
    TDM& dm = m_ctx.dm;
    store::Database& db = dm.database();
    // The condition is appended as is after the table name; an empty string deletes every row,
    // which is how deleteAll() uses it.
    store::Statement q = db.prepare(QStringLiteral("DELETE FROM %1 %2")
                                        .arg(store::Tables(db).qualified(dm.TPotr.table()), condition));
    q.exec();
    db.noteWrite();
    store::Statement changes = db.prepare(QStringLiteral("SELECT changes()"));
    // changes() counts the rows the DELETE just removed; if no result row comes back the answer is
    // 0. Both callers ignore the count.
    return changes.step() ? int(changes.int64(0)) : 0;
}

bool DeductionsWorksheet::deleteUnregistered(const Progress& progress, const Switch& busy)
{
    TDM& dm = m_ctx.dm;
    store::Cursor& potr = dm.TPotr;
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    potr.checkBrowseMode();
    if (!m_ctx.dialogs.askYesNo(DeleteUnregisteredQuestion, DeleteCaption))
        return false;
    {
        BatchModeGuard batch(m_ctx.batch.worksheet);
        Lowered panel(busy);
        // The count covers all rows of the cursor, not only those to be deleted: with 50 rows of
        // which 10 have no status, progress goes (0, 50) and then (50, 50).
        const int rows = potr.recordCount();
        if (progress)
            progress(0, rows);
        store::Transaction tx(dm.database());
        // A null, blank or any other status is deleted; only rows marked P or Z stay.
        deleteRows(QStringLiteral("WHERE coalesce(trim(\"Status\"), '') NOT IN ('P', 'Z')"));
        tx.commit();
        if (progress)
            progress(rows, rows);
    }
    // The refresh comes after the batch mode and busy guards have ended.
    potr.refresh();
    recomputeTotals();
    return true;
}

bool DeductionsWorksheet::deleteAll(const Switch& showWarning, const Progress& progress, const Switch& busy)
{
    TDM& dm = m_ctx.dm;
    store::Cursor& potr = dm.TPotr;
    if (!updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return false;
    potr.checkBrowseMode();
    // The month is read once and used both for the closed check and for removing its ledger rows.
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);
    if (DeductionMonth::isClosed(dm, month)) {
        m_ctx.dialogs.error(ClosedForDeletion, QStringLiteral("Kontrola operacji."));
        return false;
    }
    // Rows sent to payroll stay in its file: the clerk is told before he agrees.
    QString question = DeleteAllQuestion;
    // Counts exported rows so the question can say how many there are; a count of 0 leaves the
    // question unchanged.
    const int exported = int(sqlScalar(dm.database(), QStringLiteral("SELECT count(*) FROM %1 WHERE trim(\"Status\") = 'P'")
                                                          .arg(store::Tables(dm.database()).qualified(potr.table()))));
    if (exported > 0)
        question += exportedNote(exported);
    bool yes;
    {
        // The warning switch is raised only while the question is on screen.
        Lowered warning(showWarning);
        yes = m_ctx.dialogs.askYesNo(question, DeleteCaption);
    }
    if (!yes)
        return false;
    {
        BatchModeGuard batch(m_ctx.batch.worksheet);
        Lowered panel(busy);
        const int rows = potr.recordCount();
        if (progress)
            progress(0, rows);
        store::Transaction tx(dm.database());
        // The month's ledger rows go first, then every worksheet row; both are committed together.
        generatedLedgerRows::remove(dm, month.year, month.month);
        deleteRows(QString());
        tx.commit();
        if (progress)
            progress(rows, rows);
    }
    // The views the clerk sees; the whole-table working cursors are read again when the fund is next
    // opened (before every command), and nothing here walks them.
    for (store::Cursor* c : {&potr, &dm.TWplaty, &dm.TRaty, &dm.TCzlonkowie, &dm.TPozyczki})
        if (c->isOpen())
            c->refresh();
    recomputeTotals();
    return true;
}

} // namespace kzp
