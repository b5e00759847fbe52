#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kzp {

class TDM;
struct PostingSums;

// One entry of an automatic monthly posting: the account and side an operation map row names,
// the amount rounded to the grosz and the text of its kind.
struct PlannedEntry {
    QVariant account;
    QString side; // "WN" or "MA"
    double amount = 0;
    QString text;
};

// The entries the automatic posting writes for the sums, in their order: the loans paid out on
// every map row "XX", then entry fees, contributions and refunds on their rows, then installments;
// each kind in the order of the open fund's operation map. A row whose rounded amount is not above
// zero gets no entry.
QList<PlannedEntry> plannedEntries(TDM& dm, const PostingSums& sums);

} // namespace kzp
