#pragma once

#include "../accounting/AccountingFixture.h"

#include <QDate>

namespace kzp::test {

// The accounting fixture with helpers for moving the fund's closing date and reading the next
// year's opening balance.
class ClosingFixture : public AccountingFixture {
protected:
    void setClosingDate(const QDate& date);
    QDate closingDate();
    // Account Id, debit and credit of the entries of the 2004 opening-balance documents, by Lp.
    QList<QVariantList> openingEntries();
    int openingDocuments();
};

} // namespace kzp::test
