/*
 * Decides whether the member being edited on TCzlonkowie may be stored with a leaving date.
 * confirm adds the loans' balances, read directly from the loans table, to the contributions
 * balance from Balances. It posts the member only when that total rounds to zero. Otherwise it
 * puts the typed date back to its stored value and shows both amounts. cancel drops the member's
 * pending edit.
 */
#include "ledger/logic/Leaving.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/Balances.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "store/Cursor.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Tables.h"

namespace kzp {

Leaving::Leaving(RuleContext& ctx) : m_ctx(ctx), m_balances(std::make_unique<Balances>(ctx.dm, ctx.session)) {}

Leaving::~Leaving() = default;

// A missing loans table counts as no loans. Each row's balance comes from loanFigures with the
// amount repaid so far, and a row whose identifier is null counts as nothing repaid.
double Leaving::loansBalance(int memberId)
{
    TDM& dm = m_ctx.dm;
    const store::TableRef loans = dm.TPozyczkiRob.table();
    store::Tables tables(dm.database());
    if (!tables.exists(loans))
        return 0.0;
    // Read from the table rather than by walking the loans cursor: the loans pane keeps its
    // current row, and a loan being typed there is not stored by this.
    store::Statement q = dm.database().prepare(
        QStringLiteral("SELECT \"Identyfikator\", \"KwotaPozyczki\", \"KwotaSaldaStarego\", \"ProcentOdsetek\" "
                       "FROM %1 WHERE \"IdentyfikatorPracownika\" = ?")
            .arg(tables.qualified(loans)));
    q.bindInt(1, memberId);
    double sum = 0.0;
    while (q.step()) {
        const double repaid = q.isNull(0) ? 0.0 : m_balances->repaidOnLoan(int(q.int64(0)));
        sum += loanFigures(q.real(1), q.real(2), q.real(3), repaid).saldo;
    }
    return sum;
}

double Leaving::totalBalance()
{
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    const store::Field id = member.field("IdentyfikatorPracownika");
    if (id.isNull()) // a member not stored yet has no rows
        return 0.0;
    const double wklad = m_balances->memberSums(id.asInt()).wklad;
    // Example: contributions of 150.00 and loans summing to -150.00 give 0.00, which isSettled
    // accepts.
    return roundMoney(loansBalance(id.asInt()) + wklad, 2);
}

QString Leaving::notSettledText(double contributions, double loans)
{
    auto zl = [](double amount) { return store::Field::defaultText(store::FieldType::Money, amount, true); };
    return QStringLiteral("Wypis z kasy nie jest możliwy: członek kasy nie jest rozliczony !!!\n\n"
                          "Wkład do zwrotu : %1\nSaldo pożyczek : %2\nRazem : %3")
        .arg(zl(contributions), zl(loans), zl(roundMoney(contributions + loans, 2)));
}

Leaving::Outcome Leaving::confirm()
{
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    // Without a typed date there is nothing to store; an emptied date must not be reported as a
    // leaving either.
    if (!member.isEditing() || member.field("DataWypisuZKasy").isNull())
        return Outcome::NoDate;
    // The old date is restored instead of cancelling the edit, so the clerk's other changes
    // remain. Each amount is rounded on its own: contributions of 50.00 and loans of 30.00 show a
    // total of 80.00.
    if (!isSettled(totalBalance())) {
        const int id = member.field("IdentyfikatorPracownika").asInt();
        const double contributions = roundMoney(m_balances->memberSums(id).wklad, 2);
        const double loans = roundMoney(loansBalance(id), 2);
        member.setValue("DataWypisuZKasy", member.oldValue("DataWypisuZKasy"));
        m_ctx.dialogs.error(notSettledText(contributions, loans), Caption);
        return Outcome::NotSettled;
    }
    // All three kinds of refusal show the same message, which points at the date.
    try {
        member.post();
    } catch (const store::RuleError&) {
        m_ctx.dialogs.error(StoreError, Caption);
        return Outcome::StoreFailed;
    } catch (const store::StoreError&) {
        m_ctx.dialogs.error(StoreError, Caption);
        return Outcome::StoreFailed;
    } catch (const store::Abort&) {
        m_ctx.dialogs.error(StoreError, Caption);
        return Outcome::StoreFailed;
    }
    m_ctx.dialogs.information(Done, Caption);
    return Outcome::Left;
}

void Leaving::cancel()
{
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    if (member.isEditing())
        member.cancel();
}

} // namespace kzp
