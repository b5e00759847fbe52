#pragma once

#include "common/DateTriple.h"

#include <QString>

namespace kzp {

// What the clerk chose in a statement selection window: which statement, for which period and
// people, in which layout.
struct StatementSelection {
    enum class People { All, Member, Department };
    // The payment filter of the payments statement ("Wpłaty:").
    enum class Payments { All, Automatic, ByHand, FormK, FormR, FormL };

    int number = 1; // 1, 2, 3, 4 or 7
    DateTriple periodStart;
    DateTriple periodEnd;
    People people = People::All;
    int memberId = 0;         // IdentyfikatorPracownika with People::Member
    int departmentId = 0;     // Identyfikator of Dzialy with People::Department
    QString departmentText;   // the department as the list shows it
    bool byName = true;       // "Nazwiskami"; false is "Sumarycznie"
    Payments payments = Payments::All;
    bool sixPerPage = false;  // the confirmation layout

    // The month [1st, last day] of the given year and month.
    void setMonth(int year, int month);
    // "", "Wybrany pracownik" or "Dział : " + the department text.
    QString filterLine() const;
};

} // namespace kzp
