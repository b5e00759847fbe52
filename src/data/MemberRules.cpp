/*
 * Attaches the rules of the members cursor TCzlonkowie for one ledger and provides the commands
 * the member screen runs on it. beforePost checks and fills defaults, then raises the fund's
 * employee-number counter in TKasy, so posting a member may also post the fund record.
 * nextEmployeeNumber proposes the counter plus one, and that raise records it when the member is
 * stored. The hooks capture a raw pointer to LedgerState or a reference to the data module, and
 * uninstall clears them.
 */
#include "data/MemberRules.h"

#include "common/Dialogs.h"
#include "data/AccountNumberField.h"
#include "data/CommonRules.h"
#include "data/LedgerState.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/StoreError.h"

namespace kzp::member {

using store::Cursor;
using store::RuleError;

namespace {

// Raises the fund's employee-number counter to the number being stored, through the fund
// register's own rules. A refusal there refuses the member too and leaves the fund record as it was.
void raiseEmployeeCounter(TDM& dm, int number)
{
    Cursor& fund = dm.TKasy;
    // No raise happens when the fund cursor is closed, has no current row, or the number does not
    // exceed the counter. With a counter of 40, number 38 changes nothing and number 41 sets the
    // counter to 41.
    if (!fund.isOpen() || fund.recNo() < 0 || number <= fund.field("LicznikNRP").asInt())
        return;
    // If the fund record was already being edited, its pending changes are posted together with
    // the counter.
    const bool wasEditing = fund.isEditing();
    fund.edit();
    try {
        fund.setValue("LicznikNRP", number);
        fund.post();
    } catch (...) {
        // Cancelled only when this function started the edit, so changes the user was making to
        // the fund survive a failed post.
        if (!wasEditing)
            fund.cancel();
        throw;
    }
}

void beforePost(LedgerState& ledger, Cursor& c)
{
    if (c.field("Nazwisko").asString().trimmed().isEmpty())
        throw RuleError("Nazwisko musi byc wypełnione !!!");
    // Only the fund's own employees need a nonzero number.
    if (c.field("PracownikWlasny").asBool() && c.field("NrPracownika").asInt() == 0)
        throw RuleError("Nr pracownika musi być wstawiony!!!");
    // Department 0 is replaced by 1.
    if (c.field("IdentyfikatorDzialu").asInt() == 0)
        c.setValue("IdentyfikatorDzialu", 1);
    rules::stampWhoChanged(c, ledger.ctx.session);
    // Runs last, so a refusal from the fund's rules refuses the member after all the member checks
    // have passed.
    raiseEmployeeCounter(ledger.ctx.dm, c.field("NrPracownika").asInt());
}

void beforeDelete(LedgerState& ledger, Cursor& c)
{
    rules::requireUpdateRight(ledger.ctx.session);
    TDM& dm = ledger.ctx.dm;
    const int id = c.field("IdentyfikatorPracownika").asInt();
    // Any loan or contribution row of this person in the working tables blocks the delete.
    if (rules::anyRow(dm.database(), dm.TPozyczkiRob.table(), "IdentyfikatorPracownika", id) ||
        rules::anyRow(dm.database(), dm.TWplatyRob.table(), "IdentyfikatorPracownika", id))
        throw RuleError("Niemożliwe usunięcie proszę wypisać wybraną osobę z KASY !!!");
    rules::confirmOrRefuse(ledger.ctx.dialogs, "   Czy chcesz usunąć wybraną osobę z KASY    ?    ",
                           " Obsługa pożyczek", true, false, rules::DeleteDeclined);
}

} // namespace

void install(LedgerState& ledger)
{
    TDM& dm = ledger.ctx.dm;
    Cursor& m = dm.TCzlonkowie;
    LedgerState* l = &ledger;
    m.beforeInsert = [l](Cursor&) { rules::requireUpdateRight(l->ctx.session); };
    m.afterInsert = [l](Cursor& c) {
        // A member entered by hand gets number 0 and the personal page is shown; a member from HR
        // keeps the number already set. Both are marked as the fund's own employees.
        if (!l->memberFromHr) {
            c.setValue("NrPracownika", 0);
            c.setValue("PracownikWlasny", true);
            l->call(l->hooks.showPersonalPage);
        } else {
            c.setValue("PracownikWlasny", true);
        }
    };
    rules::installTypedDateCheck(m, "DataWpisuDoKasy", rules::InvalidDate::ClearSilently);
    installAccountNumberField(m, QStringLiteral("NrRachunku"));
    m.beforePost = [l](Cursor& c) { beforePost(*l, c); };
    rules::installMemberPostError(m, ledger.ctx.dialogs);
    m.beforeDelete = [l](Cursor& c) { beforeDelete(*l, c); };
    m.afterDelete = [](Cursor& c) { c.flush(); };
    // Captures the data module by reference, which must outlive the cursor's hooks.
    m.afterScroll = [&dm](Cursor&) {
        // The newest contribution and the newest loan of the member.
        if (dm.TWplaty.isOpen())
            dm.TWplaty.last();
        if (dm.TPozyczki.isOpen())
            dm.TPozyczki.last();
    };
}

void uninstall(LedgerState& ledger)
{
    Cursor& m = ledger.ctx.dm.TCzlonkowie;
    m.beforeInsert = m.afterInsert = m.beforePost = m.beforeDelete = m.afterDelete = m.afterScroll = nullptr;
    m.onPostError = nullptr;
    m.hooks("DataWpisuDoKasy").onSetText = nullptr;
    uninstallAccountNumberField(m, QStringLiteral("NrRachunku"));
}

void searchBySurname(LedgerState& ledger, const QString& text)
{
    Cursor& m = ledger.ctx.dm.TCzlonkowie;
    // Ignored while editing, so a search never moves off the row being edited.
    if (m.isEditing())
        return;
    m.findNearest({text});
}

bool nextEmployeeNumber(LedgerState& ledger)
{
    TDM& dm = ledger.ctx.dm;
    Cursor& m = dm.TCzlonkowie;
    // The question is asked only when a number is already set; the default is Yes, and No returns
    // false with nothing changed.
    if (m.field("NrPracownika").asInt() > 0 &&
        !ledger.ctx.dialogs.askYesNo("   Czy chcesz zmienic Nr Pracownika    ?    ", " ", Dialogs::Yes))
        return false;
    if (!m.isEditing())
        m.edit();
    // The counter itself is not raised here; beforePost raises it when the member is stored, so a
    // cancel leaves the counter as it was.
    m.setValue("NrPracownika", dm.TKasy.field("LicznikNRP").asInt() + 1);
    return true;
}

void cancelLeaving(LedgerState& ledger)
{
    Cursor& m = ledger.ctx.dm.TCzlonkowie;
    if (!m.isEditing())
        m.edit();
    // Clearing the leaving date makes the member count as not having left, for both notLeftSql and
    // memberOnSql.
    m.setValue("DataWypisuZKasy", QVariant());
}

void setLeavingFilter(LedgerState& ledger, bool on)
{
    // Only turns the cursor's filter on or off.
    ledger.ctx.dm.TCzlonkowie.setFiltered(on);
}

} // namespace kzp::member
