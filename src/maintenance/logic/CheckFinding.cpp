/*
 * Gives each rule of a finding its short code for machine-readable output: the switch has one case
 * per enumerator, and each code is distinct.
 */
#include "maintenance/logic/CheckFinding.h"

namespace kzp {

QString CheckFinding::code(Rule rule)
{
    switch (rule) {
    case Rule::Storage: return QStringLiteral("baza");
    case Rule::LoanBalance: return QStringLiteral("saldo-pozyczki");
    case Rule::RepaymentWithoutLoan: return QStringLiteral("splata-bez-pozyczki");
    case Rule::WithoutMember: return QStringLiteral("bez-czlonka");
    case Rule::ClosedMonthChanged: return QStringLiteral("zmiana-zamknietego-miesiaca");
    case Rule::DocumentUnbalanced: return QStringLiteral("dokument-niezbilansowany");
    case Rule::EntryWithoutAccount: return QStringLiteral("zapis-bez-konta");
    case Rule::PayrollMark: return QStringLiteral("potracenie-bez-eksportu");
    case Rule::OpeningBalance: return QStringLiteral("bilans-otwarcia");
    }
    // Reached only by a value outside the enumerators, which gets an empty code.
    return QString();
}

} // namespace kzp
