/*
 * Lets a new loan absorb the unpaid balance of the member's previous loan. The three steps must
 * run in order: chooseOnInsert, writeClosingRepayment and afterStored. chooseOnInsert asks the
 * user and records the choice, the previous loan's id and its rounded balance in the ledger's
 * shared supplementary state. writeClosingRepayment reads that state and inserts a closing
 * repayment for the old loan directly into the repayments table. afterStored clears the state and
 * refreshes the loan and repayment cursors.
 */
#include "data/SupplementaryLoan.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/Balances.h"
#include "data/LedgerState.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <array>

namespace kzp::supplementary {

using store::Cursor;

namespace {

struct UnpaidLoan {
    int id = 0;
    double saldo = 0;
};

// The member's loans in date order (as the loans cursor shows them) with their balances.
QList<UnpaidLoan> loansOf(LedgerState& l, int member)
{
    TDM& dm = l.ctx.dm;
    store::Database& db = dm.database();
    const store::TableRef table = dm.TPozyczkiRob.table();
    QList<UnpaidLoan> loans;
    if (!store::Tables(db).exists(table))
        return loans;
    store::Statement q = db.prepare(
        QString("SELECT \"Identyfikator\", \"KwotaPozyczki\", \"KwotaSaldaStarego\", \"ProcentOdsetek\" FROM %1.%2 "
                "WHERE \"IdentyfikatorPracownika\" = ? ORDER BY \"DataPozyczki\", rowid")
            .arg(db.schemaFor(table.folder, false), store::quoteIdentifier(table.name)));
    q.bindInt(1, member);
    QList<std::array<double, 4>> rows;
    while (q.step())
        rows.append({double(q.int64(0)), q.real(1), q.real(2), q.real(3)});
    for (const auto& r : rows) {
        const int id = int(r[0]);
        loans.append({id, loanFigures(r[1], r[2], r[3], l.balances.repaidOnLoan(id)).saldo});
    }
    return loans;
}

} // namespace

void chooseOnInsert(LedgerState& l)
{
    TDM& dm = l.ctx.dm;
    Dialogs& dialogs = l.ctx.dialogs;
    const bool offered = dm.TKasy.field("Uzupelniajace").asInt() > 0;
    const store::Field member = dm.TCzlonkowie.field("IdentyfikatorPracownika");
    if (member.isNull())
        return;
    for (const UnpaidLoan& loan : loansOf(l, member.asInt())) {
        // A saldo of 0.0001 or less counts as paid, as does a value that does not compare greater,
        // such as NaN.
        if (!(loan.saldo > 0.0001))
            continue;
        if (!dialogs.askYesNo("Poprzednia pożyczka nie została spłacona. Czy wprowadzasz następną ?", "Kontrola ",
                              Dialogs::Yes))
            throw store::RuleError("Zrezygnowano z dopisu nowej pożyczki !!!");
        // In a fund without supplementary loans, the walk goes on and asks again for every further
        // unpaid loan.
        if (!offered)
            continue;
        if (dialogs.askYesNo("Czy jest to pożyczka U Z U P E Ł N I A J Ą C A  ?", " ", Dialogs::Yes)) {
            l.supplementary.chosen = true;
            l.supplementary.previousLoan = loan.id;
            // Stored twice (the new loan's KwotaSaldaStarego and the closing repayment): to the grosz.
            l.supplementary.balance = roundMoney(loan.saldo, 2);
        }
        // With supplementary loans offered, only the first unpaid loan the user passes is
        // considered. For example, with balances 0, 120.50 and 30, the second loan is asked about,
        // and the third is never reached whatever the answer.
        return;
    }
}

void writeClosingRepayment(LedgerState& l, Cursor& newLoan)
{
    if (!l.supplementary.chosen)
        return;
    const SupplementaryChoice& choice = l.supplementary;
    TDM& dm = l.ctx.dm;
    store::Database& db = dm.database();
    const store::TableRef table = dm.TRatyRob.table();
    store::Statement q = db.prepare(
        QString("INSERT INTO %1.%2 (\"IdentyfikatorPozyczki\", \"DataOperacji\", \"NrDokumentu\", \"Kwota\", "
                "\"Operacja\", \"Status\", \"Forma\") VALUES (?, ?, ?, ?, '30', 'U', '*')")
            .arg(db.schemaFor(table.folder, false), store::quoteIdentifier(table.name)));
    q.bindInt(1, choice.previousLoan);
    // The new loan's date is normalised to a date value before binding, so the closing repayment
    // carries the same date as the loan.
    q.bind(2, store::Field::normalize(store::FieldType::Date, 0, newLoan.field("DataPozyczki").value()));
    q.bind(3, QStringLiteral("Włączono do Uzupełn."));
    q.bind(4, roundMoney(choice.balance, 2));
    q.exec();
}

void afterStored(LedgerState& l)
{
    if (!l.supplementary.chosen)
        return;
    // The choice is cleared before the refreshes, so a later loan insert starts without a
    // remembered previous loan.
    l.supplementary.reset(); // one closing repayment per supplementary loan
    TDM& dm = l.ctx.dm;
    if (dm.TRatyRob.isOpen())
        dm.TRatyRob.refresh();
    if (dm.TRaty.isOpen())
        dm.TRaty.refresh();
    dm.TPozyczki.refresh();
    // Moving to the last loan lands on the newest one of the member, because TPozyczki is ordered
    // by member and then by loan date.
    dm.TPozyczki.last();
}

} // namespace kzp::supplementary
