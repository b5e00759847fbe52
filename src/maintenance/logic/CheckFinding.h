#pragma once

#include <QList>
#include <QString>

namespace kzp {

// One inconsistency the data check found: which fund, which table and row, and the rule broken.
struct CheckFinding {
    // The families of rules, each with a stable short code for machine-readable output.
    enum class Rule {
        Storage,            // a database damaged, missing or not ours
        LoanBalance,        // a loan's balance is not its total less its repayments
        RepaymentWithoutLoan,
        WithoutMember,      // a loan or contribution of a member the fund does not have
        ClosedMonthChanged, // the ledger of a closed month no longer gives its posting
        DocumentUnbalanced,
        EntryWithoutAccount,
        PayrollMark,        // an installment marked as exported that the payroll file does not hold
        OpeningBalance,     // a year's opening balance is not the closing balance of the year before
    };

    Rule rule = Rule::Storage;
    int fundId = 0;   // 0: the working directory itself
    QString fundName;
    QString table;    // the table, or the database file for the storage rules
    qint64 row = 0;   // the row's identifier; 0 when the finding is about a whole table or file
    QString text;     // the rule broken, as a sentence for the clerk

    // "baza", "saldo-pozyczki", ...
    static QString code(Rule rule);
};

using CheckFindings = QList<CheckFinding>;

} // namespace kzp
