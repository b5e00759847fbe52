#pragma once

#include "support/FundFixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>

namespace kzp::test {

// A working directory with one fund (Kas1) opened for the processing date 2004-06-30 by an
// administrator, with an archive folder "archiwum" beside it named in the company data. Rows are
// written straight into the fund's tables with the dates a test gives them.
class BackupFund : public FundFixture {
protected:
    void SetUp() override;

    int addMember(const QString& surname, int number, const QDate& left = QDate());
    void addContribution(int member, const QString& operation, double amount, const QDate& date);
    int addLoan(int member, const QDate& granted, double amount, double percent = 0.0, double oldBalance = 0.0);
    void addRepayment(int loan, double amount, const QDate& date);

    // The number of a fund table's rows matching the condition.
    qint64 count(const QString& table, const QString& where = QString());
    // Reads every open cursor of the fund again.
    void refreshFund();
    // A backup of the working directory into the archive folder, as the data copy makes it.
    void backUp(const QString& name);

    QString workDir() const { return m_db.workDir(); }
    QString archive() const;
    QString fundFolder() const { return m_dm->fundFolder(); }

    QTemporaryDir m_outside; // a folder beside the working directory
};

} // namespace kzp::test
