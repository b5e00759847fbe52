#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace kzp::payroll {

// The payroll system as far as the funds see it: after closing its month it has withheld the
// installments the fund exported to BAZA.DBF and the contributions and entry fees it keeps itself,
// and its month's lists (LIS<mm>…DBF) and card file (KART<yy><mm>.DBF) show what it withheld.
struct StandInMonth {
    QString folder; // the payroll folder (the fund's SciezkaPlac)
    int year = 0;
    int month = 0;

    // The payroll's component codes.
    QString codeEntryFee = QStringLiteral("610");
    QString codeContribution = QStringLiteral("611");
    QString codeInstallment = QStringLiteral("613");

    // The contribution withheld from every employee in BAZA.DBF (0: none).
    double contribution = 30.0;
    // Entry fees withheld this month, by employee number.
    QHash<qint64, double> entryFees;
    // Installments the payroll withheld differently from the export, by employee number:
    // 0 leaves it unpaid, any other amount replaces it.
    QHash<qint64, double> installmentCuts;
    // Employees the payroll knows and the fund does not: a contribution is withheld from each.
    QList<qint64> strangers;
    // How many lists the month's employees are spread over (LIS<mm>A.DBF, LIS<mm>B.DBF, …).
    int lists = 2;
    // Names the files in lower case, as some payroll installations do.
    bool lowerCaseNames = false;
};

struct StandInResult {
    QStringList files;  // written, full paths
    int rows = 0;       // rows of the lists
    double withheld = 0; // everything withheld
    double installments = 0;
};

// Reads BAZA.DBF of the folder (the exported installments are its rows marked "P" with the
// installment code, dated in the month; every employee number in it is an employee of the payroll)
// and writes the month's lists and card file. Throws xbase::Error when BAZA.DBF cannot be read.
StandInResult closePayrollMonth(const StandInMonth& month);

} // namespace kzp::payroll
