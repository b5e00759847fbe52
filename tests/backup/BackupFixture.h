#pragma once

#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "support/ScriptedDialogs.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace kzp::test {

// A working directory with one fund (Kas1) opened for the processing date 2004-06-30 by an
// administrator, with an archive folder "archiwum" beside it named in the company data. Rows are
// written straight into the fund's tables with the dates a test gives them.
class BackupFund : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int addMember(const QString& surname, int number, const QDate& left = QDate());
    void addContribution(int member, const QString& operation, double amount, const QDate& date);
    int addLoan(int member, const QDate& granted, double amount, double percent = 0.0, double oldBalance = 0.0);
    void addRepayment(int loan, double amount, const QDate& date);

    // The columns of a fund table's rows matching the condition, in storing order.
    QList<QVariantList> rows(const QString& table, const QStringList& columns, const QString& where = QString());
    qint64 count(const QString& table, const QString& where = QString());
    void refreshFund();

    QString workDir() const { return m_db.workDir(); }
    QString archive() const;
    QString fundFolder() const { return m_dm->fundFolder(); }

    QTemporaryDir m_dir;
    QTemporaryDir m_outside; // a folder beside the working directory
    store::Database m_db;
    std::unique_ptr<TDM> m_dm;
    Session m_session;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<RuleContext> m_ctx;

private:
    qint64 insert(const QString& table, const QVariantMap& values);
};

} // namespace kzp::test
