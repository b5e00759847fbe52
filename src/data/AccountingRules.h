#pragma once

#include "data/DocumentTotals.h"

#include <QDate>

#include <memory>

namespace store {
class Cursor;
}

namespace kzp {

struct RuleContext;

// The record rules of the accounting journal, hung on the cursors of the data module for as long
// as this object lives: documents (TDokumenty) with their totals and lock mark, entries (TDokPoz),
// the numbering counters (TNumeryDok) and the numbering of a document when its code is chosen.
//
// The rules honour the data module's accounting switches (data/AccountingSwitches.h): while a
// posting is in progress the insert and edit rules of documents and entries stand aside (the save
// and delete rules, the numbering and the counter raise still apply); while lock checking is off a
// locked document may be put into edit (the lock toggle).
class AccountingRules {
public:
    explicit AccountingRules(RuleContext& ctx);
    ~AccountingRules();
    AccountingRules(const AccountingRules&) = delete;
    AccountingRules& operator=(const AccountingRules&) = delete;

    DocumentTotals& totals() { return m_totals; }

    // Document rules.
    void TDokumentyBeforeInsert(store::Cursor& c);
    void TDokumentyNewRecord(store::Cursor& c);
    void TDokumentyBeforeEdit(store::Cursor& c);
    void TDokumentyBeforePost(store::Cursor& c);
    void TDokumentyAfterPost(store::Cursor& c);
    void TDokumentyBeforeDelete(store::Cursor& c);
    void TDokumentyCalcFields(store::Cursor& c);
    // A new code gives the document the next number of that code in the processing year.
    void codeChanged(store::Cursor& c);

    // Entry rules.
    void TDokPozBeforeInsert(store::Cursor& c);
    void TDokPozNewRecord(store::Cursor& c);
    void TDokPozBeforeEdit(store::Cursor& c);
    void TDokPozBeforePost(store::Cursor& c);
    void TDokPozBeforeDelete(store::Cursor& c);
    void TDokPozChanged(store::Cursor& c);

    // Counter rules.
    void TNumeryDokBeforePost(store::Cursor& c);
    // After a document is stored: its code's counter of the processing year rises to its number
    // when the number is above it; a counter never goes down.
    void raiseCounter(int documentCode, int number);

private:
    bool hasDocument();
    bool documentLocked();
    QDate documentDate();

    RuleContext& m_ctx;
    DocumentTotals m_totals;
    int m_rememberedLp = 0;
};

// Installs the accounting rules on the data module of ctx; they hold until the answer is destroyed.
std::unique_ptr<AccountingRules> installAccountingRules(RuleContext& ctx);

} // namespace kzp
