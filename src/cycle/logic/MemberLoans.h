#pragma once

#include <QDate>
#include <QHash>
#include <QVector>

namespace kzp {

class TDM;

// A loan of a member with its figures: the whole amount to repay and what is still unpaid.
struct MemberLoan {
    int id = 0; // Identyfikator
    QDate date; // DataPozyczki; empty lies before every date
    double razemKwota = 0;
    double saldo = 0;
    double rataPierwsza = 0;
    double kolejnaRata = 0;
    double ostatniaRata = 0;
};

// Every loan of the open fund by member, each member's in loan-date order, read with the sums
// repaid in one query (the repayments' covering index answers each loan's sum).
class MemberLoans {
public:
    explicit MemberLoans(TDM& dm);

    const QVector<MemberLoan>& of(int member) const;

    // The loan an installment of the member is booked to: the first with a balance above 0.0001
    // after what this run has booked so far, else the oldest; 0 when the member has none.
    int loanForInstallment(int member) const;

    // Notes an installment booked to the loan during the run, so that the member's next
    // installment goes to the loan that still owes it.
    void book(int loan, double amount);

private:
    QHash<int, QVector<MemberLoan>> m_loans;
    QHash<int, double> m_booked; // by loan
};

} // namespace kzp
