/*
 * Reads every loan of the open fund once and then picks, for each installment, the loan it is
 * booked to. The constructor fills per-member vectors from a single query, sorted by member, loan
 * date and rowid. loanForInstallment reads those vectors net of the amounts already passed to
 * book. A run must therefore call book after each installment for the member's next installment to
 * move on to a loan that still owes.
 */
#include "cycle/logic/MemberLoans.h"

#include "data/Balances.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

MemberLoans::MemberLoans(TDM& dm)
{
    store::Database& db = dm.database();
    const store::Tables tables(db);
    // total() gives 0.0 rather than NULL for a loan with no repayments, so column 9 always holds a
    // number for loanFigures.
    store::Statement q = db.prepare(
        QStringLiteral("SELECT p.\"IdentyfikatorPracownika\", p.\"Identyfikator\", p.\"DataPozyczki\", "
                       "p.\"KwotaPozyczki\", p.\"KwotaSaldaStarego\", p.\"ProcentOdsetek\", p.\"RataPierwsza\", "
                       "p.\"KolejnaRata\", p.\"OstatniaRata\", (SELECT total(r.\"Kwota\") FROM %2 r "
                       "WHERE r.\"IdentyfikatorPozyczki\" = p.\"Identyfikator\") "
                       "FROM %1 p ORDER BY p.\"IdentyfikatorPracownika\", p.\"DataPozyczki\", p.rowid")
            .arg(tables.qualified(dm.TPozyczkiRob.table()), tables.qualified(dm.TRatyRob.table())));
    while (q.step()) {
        MemberLoan loan;
        loan.id = int(q.int64(1));
        loan.date = q.isNull(2) ? QDate() : QDate::fromString(q.text(2), Qt::ISODate);
        const LoanFigures f = loanFigures(q.real(3), q.real(4), q.real(5), q.real(9));
        loan.razemKwota = f.razemKwota;
        loan.saldo = f.saldo;
        loan.rataPierwsza = q.real(6);
        loan.kolejnaRata = q.real(7);
        loan.ostatniaRata = q.real(8);
        // Because the query is ordered, each member's vector comes out in date order with rowid
        // breaking ties, so first() is the oldest loan.
        m_loans[int(q.int64(0))] << loan;
    }
}

const QVector<MemberLoan>& MemberLoans::of(int member) const
{
    // The static empty vector lets a member without loans get a reference that stays valid after
    // the call.
    static const QVector<MemberLoan> none;
    const auto it = m_loans.constFind(member);
    return it == m_loans.constEnd() ? none : *it;
}

int MemberLoans::loanForInstallment(int member) const
{
    const QVector<MemberLoan>& loans = of(member);
    // The balance test uses a margin: saldo 500 with 499.99995 booked leaves 0.00005, which is not
    // above 0.0001, so the next loan is tried.
    for (const MemberLoan& loan : loans)
        if (loan.saldo - m_booked.value(loan.id, 0.0) > 0.0001)
            return loan.id;
    return loans.isEmpty() ? 0 : loans.first().id;
}

void MemberLoans::book(int loan, double amount)
{
    m_booked[loan] += amount;
}

} // namespace kzp
