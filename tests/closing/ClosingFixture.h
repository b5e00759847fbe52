#pragma once

#include "../accounting/AccountingFixture.h"

#include <QDate>

namespace kzp::test {

// The accounting fixture with helpers for reading the fund's closing date and the next year's
// opening balance.
class ClosingFixture : public AccountingFixture {
protected:
    QDate closingDate();
    // Account Id, debit and credit of the entries of the 2004 opening-balance documents, by Lp.
    QList<QVariantList> openingEntries();
    int openingDocuments();
    // Marks an entry of 2003 as posted from the ledger (Status A) with that text.
    void markPostedEntry(int document, int lp, const QString& text);
};

} // namespace kzp::test
