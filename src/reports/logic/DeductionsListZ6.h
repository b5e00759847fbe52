#pragma once

#include <QString>
#include <QVector>
#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// What the deductions list is printed for.
struct Z6Selection {
    enum class Kind {
        AllMembers,     // Z6
        OneMember,      // Z6
        OneDepartment,  // Z6a
        AllDepartments, // Z6a
    };
    Kind kind = Kind::AllMembers;
    int member = 0;         // IdentyfikatorPracownika for OneMember
    int department = 0;     // Identyfikator of the department for OneDepartment
    QString departmentText; // the department as the list shows it, for the filter line
    bool departmentNewPage = true;

    bool byDepartment() const { return kind == Kind::OneDepartment || kind == Kind::AllDepartments; }
};

// One member's line of the list: this month's deductions by kind and last month's total.
struct Z6Line {
    int member = 0;
    int departmentId = 0;     // IdentyfikatorDzialu
    QString name;             // Nazwisko + " " + Imie
    QString departmentSymbol; // Symbol of the member's department
    int number = 0;           // NrPracownika
    double entryFees = 0;
    double contributions = 0;
    double installments = 0;
    double previousTotal = 0;

    double total() const { return entryFees + contributions + installments; }
    // Any of this month's amounts above 0.0001.
    bool hasAmounts() const;
    // The month's total differs from last month's, to the grosz.
    bool changed() const;
    // A member with no amount this month is listed only when that is a change.
    bool printed() const { return hasAmounts() || changed(); }
};

// Every member's line, in the members' surname order (members who left included), from the month's
// and the previous month's deductions tables summed per member and kind in one query each.
QVector<Z6Line> deductionsListLines(TDM& dm);

// Z6 — "Wykaz wygenerowanych potrąceń za miesiąc:", a line per member whose deductions are worth
// listing, with "**" where the month's total differs from last month's; Z6a — the same grouped by
// department with the department's totals. The figures are read when the report starts.
std::unique_ptr<report::Report> makeDeductionsListZ6(TDM& dm, const Session& session, const Z6Selection& selection);

} // namespace kzp
