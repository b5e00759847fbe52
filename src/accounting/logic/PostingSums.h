#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace kzp {

class TDM;

// What the automatic monthly posting adds up for one period: the loans paid out, and for each kind
// of movement split by payment form (entry fees "10", contributions "20", refunds "50" from the
// contributions table; installments "30" from the repayments table) its total and one slot per
// form. Every row counts whatever its status or member; only the date, the operation and the form
// decide. The one exception is the repayment of form "*" that carries a loan's balance into a
// supplementary loan: no money moves, so it is left out (the supplementary loan itself counts at
// KwotaPozyczki, without the balance it took in). Each source is read in one pass over the
// period's rows.
struct PostingSums {
    // Slot 1 "K", 2 "R", 3 "L", 4 "P"; slot 0 any other form, the empty one included.
    static int formSlot(const QString& form);

    struct Kind {
        double total = 0;
        double slots[5] = {0, 0, 0, 0, 0};

        void add(const QString& form, double amount)
        {
            total += amount;
            slots[formSlot(form)] += amount;
        }
        // A map row's amount: the total for the form "-", otherwise the form's slot.
        double forMapForm(const QString& form) const { return form == QStringLiteral("-") ? total : slots[formSlot(form)]; }
    };

    double loans = 0;
    Kind entryFees;     // "10"
    Kind contributions; // "20"
    Kind refunds;       // "50"
    Kind installments;  // "30"

    // The kind a map operation code posts; nullptr for codes that are not split by form ("XX" and
    // any unknown code).
    const Kind* kindOf(const QString& operation) const;

    // Reads the sums of the open fund's loans, contributions and repayments dated from `first` to
    // `last`, both included.
    static PostingSums read(TDM& dm, const QDate& first, const QDate& last);
    // The same for every month from `first` to `last`, by year * 100 + month, in one pass over each
    // table; a month without rows is not there.
    static QHash<int, PostingSums> readByMonth(TDM& dm, const QDate& first, const QDate& last);
};

} // namespace kzp
