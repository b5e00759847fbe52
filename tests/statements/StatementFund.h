#pragma once

#include "data/LedgerRules.h"
#include "report/PageSet.h"
#include "reports/logic/StatementSelection.h"
#include "support/FundFixture.h"

#include <QDate>
#include <QStringList>

#include <memory>

namespace kzp::test {

// A working directory with one open fund ("KZP przy ZM Beskid"), company data and two departments,
// for the processing date 2003-06-30. Rows are written straight into the tables.
class StatementFund : public FundFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the ledger's record rules and the calculated fields (for the member card's cursors).
    void installRules();

    int addMember(const QString& surname, const QString& name, int number, const QDate& left = QDate(),
                  int department = 1);
    void addContribution(int member, const QString& operation, double amount, const QDate& date,
                         const QString& status = "P", const QString& form = "L", const QString& document = "");
    struct Loan {
        Loan(const QDate& date, double amount, double oldBalance = 0, double percent = 0, const QString& status = {},
             int installments = 10, double first = 0, double next = 0, double last = 0)
            : date(date), amount(amount), oldBalance(oldBalance), percent(percent), status(status),
              installments(installments), first(first), next(next), last(last)
        {
        }
        QDate date;
        double amount;
        double oldBalance;
        double percent;
        QString status;
        int installments;
        double first, next, last;
    };
    int addLoan(int member, const Loan& loan);
    void addRepayment(int loan, double amount, const QDate& date, const QString& status = "P",
                      const QString& form = "L", const QString& document = "");
    void setFundValue(const QString& field, const QVariant& value);

    StatementSelection month(int number, int year, int monthNo) const;

    std::unique_ptr<LedgerRules> m_rules;
    int m_secondDepartment = 0;
};

// The non-empty texts of the first row of the pages (as text readers read them) that holds a text equal
// to `text` after trimming; empty when there is none.
QStringList rowWith(const report::PageSet& pages, const QString& text);
// Every text of the pages, trimmed, in reading order.
QStringList allTexts(const report::PageSet& pages);

} // namespace kzp::test
