#pragma once

#include "common/DateTriple.h"
#include "reports/logic/StatementSelection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace kzp {

class TDM;

// One member as the member statements list him.
struct StatementMember {
    int id = 0;               // IdentyfikatorPracownika
    QString surname;
    QString name;
    int number = 0;           // NrPracownika
    int departmentId = 0;
    QString departmentSymbol; // Dzial_Opis
    QDate left;               // DataWypisuZKasy, null when he has not left

    QString fullName() const { return surname + QLatin1Char(' ') + name; }
};

// Whether the members who left the fund before the period start are listed at all.
enum class EarlierLeavers { LeftOut, Kept };

// The fund's members in the members list's order (surname), without those the selection leaves
// out: with a chosen member or department every other one, and members who left before the
// period start unless the caller keeps them (the confirmations weigh what they still hold).
QList<StatementMember> statementMembers(TDM& dm, const StatementSelection& selection,
                                        EarlierLeavers leavers = EarlierLeavers::LeftOut);

// A member's figures for a period. Contributions: codes 20 and 40 add, 50 takes away; entry fees
// are code 10; loans count their amount, the old balance taken into them and their interest;
// repayments are code 30. A row without a date lies before every period.
struct MemberLedgerFigures {
    double entryFeeYear = 0;        // entry fees of the period's year up to the period end
    double entryFeeInPeriod = 0;
    double contributionsAtStart = 0;
    double paidInPeriod = 0;        // 20 and 40 inside the period
    double refundedInPeriod = 0;    // 50 inside the period
    double debtAtStart = 0;         // loans before the start less repayments before the start
    double takenInPeriod = 0;       // loans inside the period: amount and interest only
    double repaidInPeriod = 0;      // repayments inside the period, transfers ("U") left out
    double loanBalanceAtEnd = 0;    // loans up to the end less every repayment up to the end
    bool negativeLoan = false;      // some loan of the member is repaid beyond its total

    double contributionsAtEnd() const { return contributionsAtStart + paidInPeriod - refundedInPeriod; }
    double debtAtEnd() const { return debtAtStart + takenInPeriod - repaidInPeriod; }
};

// The figures of every member with rows, by IdentyfikatorPracownika, read in one grouped pass over
// each of the contributions, loans and repayments tables. Members without rows are absent (their
// figures are all zero).
QHash<int, MemberLedgerFigures> memberLedgerFigures(TDM& dm, const DateTriple& start, const DateTriple& end);

// "yyyy-mm-dd", the form dates are stored and compared in.
QString storedDate(const DateTriple& date);

} // namespace kzp
