/*
 * Wires the interactive rules of the contributions cursor TWplaty. install sets its event handlers
 * and the typed-date check on DataOperacji; uninstall clears the same set. Each handler reaches
 * the shared LedgerState through a pointer captured at install, so that state must outlive the
 * handlers unless uninstall runs first. Payroll import and data purge skip every rule. Initial
 * generation skips only the insert, post and after-write handlers. chooseOperation fills the
 * amount for a chosen operation, and setMemberWindowLists narrows the operation and form lists
 * while the member window is open.
 */
#include "data/ContributionRules.h"

#include "common/Dialogs.h"
#include "data/CommonRules.h"
#include "data/LedgerState.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/StoreError.h"

namespace kzp::contribution {

using store::Cursor;
using store::RuleError;

namespace {

const QString Caption = QStringLiteral(" Obsługa wpłat");
const QString GeneratedZ = QStringLiteral("  Pozycja generowana automatem ze Statusem 'Z' \n ");
const QString Archival =
    QStringLiteral("  POZYCJA ARCHIWALNA utworzona podczas kasowania starych danych ( BO) \n ");
const QString AskChange = QStringLiteral("Czy chcesz zmienić wybraną pozycję ?    ");
const QString AskDelete = QStringLiteral("Czy chcesz skasować wybraną pozycję ?    ");

// Payroll import and data purge write rows without the interactive rules.
bool importOrPurge(const LedgerState& l)
{
    return l.ctx.batch.payrollImport || l.ctx.batch.dataPurge;
}
// Initial generation also counts here, so generated rows skip the afterInsert defaults, the post
// checks and the member refresh. They still pass the right and status checks of insert, edit and
// delete.
bool anyLedgerBatch(const LedgerState& l)
{
    return importOrPurge(l) || l.ctx.batch.initialGeneration;
}

void beforeInsert(LedgerState& l)
{
    if (importOrPurge(l))
        return;
    rules::requireUpdateRight(l.ctx.session);
    // A contribution cannot be started while the member row is still being edited.
    if (l.ctx.dm.TCzlonkowie.isEditing())
        throw RuleError("Zapisz lub anuluj zmiany w Członkach kasy!!!");
}

void afterInsert(LedgerState& l, Cursor& c)
{
    if (anyLedgerBatch(l))
        return;
    // An empty surname on the current member row is taken to mean the fund has no members.
    if (l.ctx.dm.TCzlonkowie.field("Nazwisko").asString().isEmpty())
        throw RuleError("Brak pracownikow w KASIE!!!");
    const DateTriple& day = l.ctx.session.processingDate;
    // A processing date with year 0 leaves DataOperacji null, and beforePost then refuses the row
    // until a date is entered.
    c.setValue("DataOperacji", day.year == 0 ? QVariant() : QVariant(day.toDate()));
    l.call(l.hooks.focusContributionOperation);
    l.label(LedgerPane::Contributions, "Dopis");
}

void beforeEdit(LedgerState& l, Cursor& c)
{
    if (importOrPurge(l))
        return;
    const QString status = c.field("Status").asString();
    // For a "Z" row the question preselects Yes with a question icon. For an "A" row it preselects
    // No with an error icon. Other statuses are edited without asking.
    if (status == "Z")
        rules::confirmOrRefuse(l.ctx.dialogs, GeneratedZ + AskChange, Caption, true, false, rules::ChangeDeclined);
    else if (status == "A")
        rules::confirmOrRefuse(l.ctx.dialogs, Archival + AskChange, Caption, false, true, rules::ChangeDeclined);
}

void beforePost(LedgerState& l, Cursor& c)
{
    if (anyLedgerBatch(l))
        return;
    // Zero, negative and near-zero amounts such as 0.00005 fail this test and are refused.
    if (!(c.field("Kwota").asFloat() > 0.0001))
        throw RuleError("Kwota operacji nie jest poprawna !!!");
    if (c.field("DataOperacji").isNull())
        throw RuleError("Data operacji niepoprawna");
    if (c.field("Forma").asString().isEmpty())
        throw RuleError("Forma płatności nie jest określona");
    // Runs after the date is known to be set, and compares both the new date and the date the row
    // had when its edit began.
    rules::guardClosedMonth(l.ctx.dm, c, "DataOperacji",
                            "Miesiąc jest zamknięty !!! Niemożliwy dopis z wczesniejszą data!!!");
    if (c.field("Operacja").asString().isEmpty())
        throw RuleError("Operacja nie jest określona");
    // Stamped last, so only a row that passed every check records who changed it.
    rules::stampWhoChanged(c, l.ctx.session);
}

void beforeDelete(LedgerState& l, Cursor& c)
{
    if (importOrPurge(l))
        return;
    rules::requireUpdateRight(l.ctx.session);
    rules::guardClosedMonth(l.ctx.dm, c.field("DataOperacji").asDate(),
                            "Miesiąc jest zamknięty !!! Niemożliwe kasowanie z wczesniejszą data!!!");
    const QString status = c.field("Status").asString();
    if (status == "Z")
        rules::confirmOrRefuse(l.ctx.dialogs, GeneratedZ + AskDelete, Caption, true, false, rules::DeleteDeclined);
    else if (status == "A")
        rules::confirmOrRefuse(l.ctx.dialogs, Archival + AskDelete, Caption, false, true, rules::DeleteDeclined);
    // Every delete ends with this plain confirmation, so a "Z" or "A" row is asked twice, and a No
    // at either question stops the delete.
    rules::confirmOrRefuse(l.ctx.dialogs, "   " + AskDelete, Caption, true, false, rules::DeleteDeclined);
}

// The member's Wklad and Wpisowe follow the stored rows: the member's row is read again.
void afterWrite(LedgerState& l)
{
    if (anyLedgerBatch(l))
        return;
    l.ctx.dm.TCzlonkowie.refreshRecord();
    l.call(l.hooks.focusContributionsGrid);
}

} // namespace

void install(LedgerState& ledger)
{
    Cursor& w = ledger.ctx.dm.TWplaty;
    // The handlers capture this raw pointer rather than a reference to the cursor's owner.
    LedgerState* l = &ledger;
    w.beforeInsert = [l](Cursor&) { beforeInsert(*l); };
    w.afterInsert = [l](Cursor& c) { afterInsert(*l, c); };
    // Typed text that is not a date empties DataOperacji and then refuses with this message.
    rules::installTypedDateCheck(w, "DataOperacji", rules::InvalidDate::ClearAndRefuse,
                                 "Data  operacji musi być dobrze określona !!!");
    w.beforeEdit = [l](Cursor& c) { beforeEdit(*l, c); };
    w.afterEdit = [l](Cursor&) { l->label(LedgerPane::Contributions, "Zmiana"); };
    w.beforePost = [l](Cursor& c) { beforePost(*l, c); };
    w.afterPost = [l](Cursor&) { afterWrite(*l); };
    w.afterDelete = [l](Cursor&) { afterWrite(*l); };
    w.afterCancel = [l](Cursor&) {
        l->call(l->hooks.focusContributionsGrid);
        l->label(LedgerPane::Contributions, QString());
    };
    w.beforeDelete = [l](Cursor& c) { beforeDelete(*l, c); };
}

void uninstall(LedgerState& ledger)
{
    Cursor& w = ledger.ctx.dm.TWplaty;
    // Clears every handler install set, including the DataOperacji text hook, so none of them
    // keeps the LedgerState pointer.
    w.beforeInsert = w.afterInsert = w.beforeEdit = w.afterEdit = w.beforePost = w.afterPost = nullptr;
    w.afterDelete = w.afterCancel = w.beforeDelete = nullptr;
    w.hooks("DataOperacji").onSetText = nullptr;
}

void chooseOperation(LedgerState& ledger, const QString& operation)
{
    TDM& dm = ledger.ctx.dm;
    Cursor& w = dm.TWplaty;
    // Puts the row into edit when it is not already in insert or edit, so the values below are set
    // on a row being edited.
    if (!w.isEditing())
        w.edit();
    w.setValue("Operacja", operation);
    if (operation == "10") {
        w.setValue("Kwota", dm.TKasy.field("KwotaWpisowe").asFloat());
    } else if (operation == "20") {
        const double own = dm.TCzlonkowie.field("InnaKwotaSkladki").asFloat();
        // A member's own amount wins only when it is above 0. For example, with InnaKwotaSkladki 0
        // and KwotaSkladka 50 the amount becomes 50. Operations other than "10" and "20" leave
        // Kwota as it was.
        w.setValue("Kwota", own > 0 ? own : dm.TKasy.field("KwotaSkladka").asFloat());
    }
}

bool offeredInMemberWindow(const QString& operation)
{
    return operation != "XX" && operation != "30";
}

bool formOfferedInMemberWindow(const QString& form)
{
    return form != "-";
}

void setMemberWindowLists(TDM& dm, bool windowOpen)
{
    if (windowOpen) {
        // The filters are set only when the window opens. Closing it just turns filtering off and
        // leaves these predicates in place.
        dm.TOperacje.setFilter([](Cursor& c) { return offeredInMemberWindow(c.field("Operacja").asString()); });
        dm.TForma.setFilter([](Cursor& c) { return formOfferedInMemberWindow(c.field("Forma").asString()); });
    }
    dm.TOperacje.setFiltered(windowOpen);
    dm.TForma.setFiltered(windowOpen);
}

} // namespace kzp::contribution
