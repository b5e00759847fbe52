/*
 * Implements the BackupFund fixture. SetUp builds on FundFixture, writes a temporary folder
 * outside the working directory into the company parameters as the archive folder, and opens a new
 * fund. The add helpers and count forward to fundRows(). backUp makes a real backup through
 * BackupMaking, so the tests work with folders made exactly as the program makes them.
 */
#include "BackupFixture.h"
#include "CopyLog.h"

#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"

#include <QDir>

namespace kzp::test {

void BackupFund::SetUp()
{
    // ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside the base SetUp returns
    // only from that call. Without it, this SetUp would carry on over a half-built fund.
    ASSERT_NO_FATAL_FAILURE(FundFixture::SetUp());
    ASSERT_TRUE(m_outside.isValid());
    m_dm->setReportFlag(false);
    m_session.processingDate = DateTriple::fromValues(2004, 6, 30);

    // The archive path is written through the first row of TParametry. archive() computes the same
    // path again, so the two must stay in step.
    store::Cursor& company = m_dm->TParametry;
    company.first();
    company.edit();
    company.setValue("KatalogArchiwum", QDir(m_outside.path()).filePath("archiwum"));
    company.post();
    ASSERT_TRUE(QDir().mkpath(archive()));

    ASSERT_NO_FATAL_FAILURE(openNewFund({{"KwotaWpisowe", 10.0},
                                         {"KwotaSkladka", 20.0},
                                         {"Procent", 5.0},
                                         {"CzyPlace", false},
                                         {"DataZamkniecia", QDate(2004, 5, 31)},
                                         {"LicznikNRP", 0},
                                         {"KiedyInnaRata", 0}},
                                        2004));
    m_dm->setReportFlag(false);
}

QString BackupFund::archive() const
{
    return QDir(m_outside.path()).filePath("archiwum");
}

int BackupFund::addMember(const QString& surname, int number, const QDate& left)
{
    return fundRows().addMember(
        {.surname = surname, .name = QStringLiteral("Anna"), .number = number, .left = left, .joined = QDate(2000, 1, 1)});
}

void BackupFund::addContribution(int member, const QString& operation, double amount, const QDate& date)
{
    fundRows().addContribution(
        {.owner = member, .operation = operation, .amount = amount, .date = date, .document = QStringLiteral("L/1")});
}

int BackupFund::addLoan(int member, const QDate& granted, double amount, double percent, double oldBalance)
{
    return fundRows().addLoan(
        {.member = member, .date = granted, .amount = amount, .oldBalance = oldBalance, .percent = percent});
}

void BackupFund::addRepayment(int loan, double amount, const QDate& date)
{
    fundRows().addRepayment({.owner = loan, .amount = amount, .date = date});
}

qint64 BackupFund::count(const QString& table, const QString& where)
{
    return fundRows().count(table, where);
}

void BackupFund::refreshFund()
{
    // Only cursors that are open are refreshed.
    for (store::Cursor* c : m_dm->fundCursors())
        if (c->isOpen())
            c->refresh();
}

void BackupFund::backUp(const QString& name)
{
    CopyLog log;
    // The copier's log lines are printed with the failure, so a failed backup shows what it
    // reported.
    ASSERT_TRUE(BackupMaking(m_dialogs, archive(), name).make(workDir(), log)) << log.lines.join('\n').toStdString();
}

} // namespace kzp::test
