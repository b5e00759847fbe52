#pragma once

#include "maintenance/logic/TakeoverTables.h"

#include <QHash>
#include <QSet>
#include <QVariant>

namespace kzp {

// The keys carried over so far, for the links of the rows that follow: a loan's borrower and
// guarantors are members of its fund, a contribution's and a deduction's member too, a repayment's
// loan is a loan of the fund, an entry's document is a document of the same year and its account
// is in the chart of accounts, as is the account of the operation map.
class TakeoverLinks {
public:
    // A new fund's tables follow.
    void startFund();
    // Why the row (values in the order of the table's structure) breaks a link; empty when it does not.
    QString check(const TakeoverTable& table, const QVariantList& values) const;
    // The row has been carried over.
    void accepted(const TakeoverTable& table, const QVariantList& values);

private:
    QSet<qint64> m_accounts;
    QSet<qint64> m_members;
    QSet<qint64> m_loans;
    QHash<int, QSet<qint64>> m_documents; // year -> ID
};

// The value of the named field of a row in the order of the structure (blank when there is none).
QVariant valueOf(const TakeoverTable& table, const QVariantList& values, const QString& field);

} // namespace kzp
