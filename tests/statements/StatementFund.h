#pragma once

#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/PageSet.h"
#include "reports/logic/StatementSelection.h"
#include "store/Database.h"
#include "support/ScriptedDialogs.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace kzp::test {

// A working directory with one open fund ("KZP przy ZM Beskid"), company data and two departments,
// for the processing date 2003-06-30. Rows are written straight into the tables.
class StatementFund : public ::testing::Test {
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
    void refreshFund();

    StatementSelection month(int number, int year, int monthNo) const;

    QTemporaryDir m_dir;
    store::Database m_db;
    std::unique_ptr<TDM> m_dm;
    Session m_session;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<RuleContext> m_ctx;
    std::unique_ptr<LedgerRules> m_rules;
    int m_secondDepartment = 0;

private:
    qint64 insert(const QString& table, const QVariantMap& values);
};

// The non-empty texts of the first row of the pages (as text readers read them) that holds a text equal
// to `text` after trimming; empty when there is none.
QStringList rowWith(const report::PageSet& pages, const QString& text);
// Every text of the pages, trimmed, in reading order.
QStringList allTexts(const report::PageSet& pages);

} // namespace kzp::test
