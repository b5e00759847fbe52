#pragma once

#include "data/AccountingRules.h"
#include "support/FundFixture.h"

#include <QDate>
#include <QVariantMap>
#include <memory>

namespace kzp::test {

// A working directory with one open fund (Kas1) for the processing date 2003-06-30, the months up
// to 2003-05-31 closed, a user with every right and the accounting rules in place. Rows set up by
// a test are written straight into the tables and pass no rule.
class AccountingFixture : public FundFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shared account (Konta) or document code (KodyDok); answers its Id.
    int addAccount(const QString& symbol, const QString& name);
    int addCode(const QString& symbol, const QString& name);
    // A row of the fund's operation map; an account of 0 leaves Id_Konta empty.
    void addMapRow(const QString& operation, const QString& form, int account, const QString& side);
    void addLoan(const QDate& date, double amount);
    void addContribution(const QString& operation, double amount, const QString& form, const QDate& date);
    void addRepayment(double amount, const QString& form, const QDate& date);
    // A document of the processing year with entries (account, debit, credit), as stored rows.
    int addDocument(const QDate& date, int code, int number, int lock = 0, const QString& status = QString());
    void addEntry(int document, int lp, int account, double wn, double ma);
    void setCounter(int year, int code, int number);

    // The fund's DataZamkniecia; an invalid date empties it.
    void setClosingDate(const QDate& date);

    // Reads the accounting cursors again after rows were written behind their backs.
    void refreshAccounting();
    // Puts TDokumenty on the document.
    void goToDocument(int id);

    int counter(int year, int code);

    void setRight(int right, bool granted) { m_session.currentUser.rights[right] = granted; }

    std::unique_ptr<AccountingRules> m_rules;

private:
    // A row of a shared table (in the working directory).
    qint64 insertShared(const QString& table, const QVariantMap& values);
};

} // namespace kzp::test
