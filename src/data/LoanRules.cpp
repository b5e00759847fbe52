/*
 * Attaches the rules of the loans cursor TPozyczki for one ledger. These cover the update right,
 * the refusal while repayments in TRaty are being edited, the check that the installments add up
 * to the total due, and the supplementary-loan steps around insert and write. The hooks capture a
 * raw pointer to the LedgerState, so they are valid only while that state lives; uninstall clears
 * the event hooks and the two field text hooks. While the batch data purge runs, most hooks return
 * at once, so loans can be deleted and rewritten without dialogs or checks. calculateInstallments
 * fills the three installment fields of a loan being edited.
 */
#include "data/LoanRules.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/Balances.h"
#include "data/CommonRules.h"
#include "data/InstallmentPlan.h"
#include "data/LedgerState.h"
#include "data/Session.h"
#include "data/SupplementaryLoan.h"
#include "data/TDM.h"
#include "store/StoreError.h"

namespace kzp::loan {

using store::Cursor;
using store::RuleError;

namespace {

// Refusal used when the repayments cursor TRaty is still being edited.
const QString RepaymentsPending = QStringLiteral("Zapisz lub anuluj zmiany w dokonanych spłatach");

// A nonzero value keeps OstatniaRata as the odd installment, and zero keeps RataPierwsza;
// beforePost zeroes the other one.
int kiedyInnaRata(TDM& dm)
{
    return dm.TKasy.field("KiedyInnaRata").asInt();
}

// The purge deletes and rewrites loans behind opening balances without the interactive rules.
bool purging(const LedgerState& l)
{
    return l.ctx.batch.dataPurge;
}

void beforeInsert(LedgerState& l)
{
    // Reset even during the purge, so a choice from an earlier insert never carries into this one.
    l.supplementary.reset();
    if (purging(l))
        return;
    // The update right is checked, then pending repayments, then the supplementary choice, so a
    // refusal comes before anything is chosen.
    rules::requireUpdateRight(l.ctx.session);
    if (l.ctx.dm.TRaty.isEditing())
        throw RuleError(RepaymentsPending);
    supplementary::chooseOnInsert(l);
}

void afterInsert(LedgerState& l, Cursor& c)
{
    if (purging(l))
        return;
    l.call(l.hooks.focusLoanDate);
    l.label(LedgerPane::Loans, "Dopis");
    // The interest rate is copied from the fund record's current Procent.
    c.setValue("ProcentOdsetek", l.ctx.dm.TKasy.field("Procent").asFloat());
    if (l.supplementary.chosen) {
        // Status U marks a supplementary loan; afterScroll shows the supplementary panel exactly
        // for such rows.
        c.setValue("Status", QStringLiteral("U"));
        c.setValue("KwotaSaldaStarego", l.supplementary.balance);
    }
}

void beforeEdit(LedgerState& l, Cursor& c)
{
    // Only the choice flag is cleared here, unlike the full reset in beforeInsert.
    l.supplementary.chosen = false;
    if (purging(l))
        return;
    rules::requireUpdateRight(l.ctx.session);
    if (l.ctx.dm.TRaty.isEditing())
        throw RuleError(RepaymentsPending);
    // Both sides are rounded to grosze before comparing: 1000.004 and 1000.0 both compare as
    // 1000.00.
    const LoanFigures f = l.balances.loanFiguresOf(c);
    // Repaid in full, interest included.
    if (roundMoney(f.splacono, 2) == roundMoney(f.razemKwota, 2))
        throw RuleError("Zmiana nie jest możliwa, pożyczka jest spłacona !!!");
    // A remaining balance up to 0.0001 counts as none and asks nothing; otherwise the default
    // answer is Yes, and No refuses the edit.
    if (f.saldo > 0.0001 &&
        !l.ctx.dialogs.askYesNo("Pożyczka nie jest spłacona. Czy  zmieniasz parametry pożyczki ?", "Kontrola ",
                                Dialogs::Yes))
        throw RuleError("Zrezygnowano ze zmiany parametrów pożyczki !!!");
}

void beforePost(LedgerState& l, Cursor& c)
{
    if (purging(l))
        return;
    TDM& dm = l.ctx.dm;
    if (c.field("DataPozyczki").isNull())
        throw RuleError("Data przyznania pożyczki musi być dobrze określona !!!");
    rules::guardClosedMonth(dm, c, "DataPozyczki",
                            "Miesiąc jest zamknięty !!! Niemożliwy dopis z wcześniejszą datą!!!");
    // Only the odd installment is kept beside the regular one.
    if (kiedyInnaRata(dm) != 0)
        c.setValue("RataPierwsza", 0.0);
    else
        c.setValue("OstatniaRata", 0.0);
    // Checked before the sum below, which multiplies by n - 1.
    const int n = c.field("IloscRat").asInt();
    if (n < 1)
        throw RuleError("Ilość rat nie może być zerowa !!!");
    if (c.field("KwotaPozyczki").asFloat() == 0.0)
        throw RuleError("Kwota pożyczki  nie może być zerowa !!!");
    // For example, 10 installments of 100 with RataPierwsza 0 and OstatniaRata 105 give 9*100 + 0
    // + 105 = 1005.
    const double installments = (n - 1) * c.field("KolejnaRata").asFloat() + c.field("RataPierwsza").asFloat() +
                                c.field("OstatniaRata").asFloat();
    // The total due comes from the amount, the old balance and the rate as they stand on the row,
    // so a changed rate needs the installments recalculated before posting.
    const LoanFigures f = loanFigures(c.field("KwotaPozyczki").asFloat(), c.field("KwotaSaldaStarego").asFloat(),
                                      c.field("ProcentOdsetek").asFloat(), 0.0);
    if (roundMoney(installments, 2) != roundMoney(f.razemKwota, 2))
        throw RuleError("Suma rat nie daje  KWOTY RAZEM!!!");
    rules::stampWhoChanged(c, l.ctx.session);
}

void afterPost(LedgerState& l)
{
    if (purging(l))
        return;
    l.call(l.hooks.focusMemberList);
    // Clears the state labels of all three panes after a stored loan.
    for (LedgerPane pane : {LedgerPane::Loans, LedgerPane::Repayments, LedgerPane::Contributions})
        l.label(pane, QString());
    supplementary::afterStored(l);
}

void beforeDelete(LedgerState& l, Cursor& c)
{
    // Checked before the purge test, so even the purge needs the update right to delete a loan.
    rules::requireUpdateRight(l.ctx.session);
    if (purging(l))
        return;
    TDM& dm = l.ctx.dm;
    // Any row in TRatyRob's table carrying this loan's Identyfikator blocks the delete.
    if (rules::anyRow(dm.database(), dm.TRatyRob.table(), "IdentyfikatorPozyczki", c.field("Identyfikator").asInt()))
        throw RuleError("Niemożliwe skasowanie pożyczki  były już wpłaty !!!");
    rules::confirmOrRefuse(l.ctx.dialogs, "   Czy chcesz skasować wybraną pożyczkę ?    ", " Obsługa pożyczek", true,
                           false, rules::DeleteDeclined);
}

void afterScroll(LedgerState& l, Cursor& c)
{
    // The panel hook is optional and is called only when set.
    if (l.hooks.showSupplementaryPanel)
        l.hooks.showSupplementaryPanel(c.field("Status").asString() == "U");
    // Positions the repayments cursor on its last row after each loan scroll, but only when it is
    // open.
    if (l.ctx.dm.TRaty.isOpen())
        l.ctx.dm.TRaty.last();
}

} // namespace

void install(LedgerState& ledger)
{
    Cursor& p = ledger.ctx.dm.TPozyczki;
    LedgerState* l = &ledger;
    p.beforeInsert = [l](Cursor&) { beforeInsert(*l); };
    p.afterInsert = [l](Cursor& c) { afterInsert(*l, c); };
    rules::installTypedDateCheck(p, "DataPozyczki", rules::InvalidDate::KeepAndRefuse,
                                 "Data pożyczki musi być dobrze określona !!!");
    p.beforeEdit = [l](Cursor& c) { beforeEdit(*l, c); };
    p.afterEdit = [l](Cursor&) { l->label(LedgerPane::Loans, "Zmiana"); };
    p.beforePost = [l](Cursor& c) { beforePost(*l, c); };
    // Skipped during the purge, like most other hooks.
    p.afterWrite = [l](Cursor& c) {
        if (!purging(*l))
            supplementary::writeClosingRepayment(*l, c);
    };
    p.afterPost = [l](Cursor&) { afterPost(*l); };
    p.afterCancel = [l](Cursor&) {
        l->call(l->hooks.focusMemberList);
        l->label(LedgerPane::Loans, QString());
    };
    p.beforeDelete = [l](Cursor& c) { beforeDelete(*l, c); };
    p.afterDelete = [](Cursor& c) { c.flush(); };
    p.afterScroll = [l](Cursor& c) { afterScroll(*l, c); };
    p.hooks("ProcentOdsetek").onGetText = [](const store::Field& f, bool display) {
        const QString text = store::Field::defaultText(f.type(), f.value(), display);
        // For example, 5 displays as "5 %" while the edit text stays "5".
        return display ? text + " %" : text;
    };
}

void uninstall(LedgerState& ledger)
{
    Cursor& p = ledger.ctx.dm.TPozyczki;
    // The chained assignment sets each of these hooks to nullptr.
    p.beforeInsert = p.afterInsert = p.beforeEdit = p.afterEdit = p.beforePost = p.afterPost = nullptr;
    p.afterWrite = nullptr;
    p.afterCancel = p.beforeDelete = p.afterDelete = p.afterScroll = nullptr;
    p.hooks("DataPozyczki").onSetText = nullptr;
    p.hooks("ProcentOdsetek").onGetText = nullptr;
}

void calculateInstallments(LedgerState& ledger)
{
    TDM& dm = ledger.ctx.dm;
    Cursor& p = dm.TPozyczki;
    // Only a loan being inserted or edited gets its installments; otherwise a RuleError is thrown.
    if (!p.isEditing())
        throw RuleError("Raty są już policzone !!!");
    const int n = p.field("IloscRat").asInt();
    if (n < 1) {
        ledger.ctx.dialogs.show({"Brak okreslonej ilosci rat", "Kontrola", Dialogs::Icon::None, Dialogs::Ok,
                                 Dialogs::Ok});
        return;
    }
    const double amount = p.field("KwotaPozyczki").asFloat();
    // The !(amount > 0) test also returns silently for NaN, and nothing is changed.
    if (!(amount > 0))
        return;
    const double old = p.field("KwotaSaldaStarego").asFloat();
    const LoanFigures f = loanFigures(amount, old, p.field("ProcentOdsetek").asFloat(), 0.0);
    // Gets the principal with the old balance added and the total due; beforePost later checks the
    // three fields against the same razemKwota.
    const InstallmentPlan plan = planInstallments(n, amount + old, f.razemKwota, kiedyInnaRata(dm));
    p.setValue("KolejnaRata", plan.kolejnaRata);
    p.setValue("RataPierwsza", plan.rataPierwsza);
    p.setValue("OstatniaRata", plan.ostatniaRata);
}

} // namespace kzp::loan
