/*
 * Builds a small test fund on top of FundFixture: SetUp adds the HR register rule, and openFund
 * writes the fund's register row for 2003, installs the ledger rules and refreshes. The add
 * helpers write members, contributions, loans and repayments through fundRows, outside the ledger
 * rules. Tests call openFund before adding rows and refreshFund after, then goToMember to put
 * TCzlonkowie on a row. TearDown drops the rules before the base fixture tears down.
 */
#include "SmallFundFixture.h"

#include "data/FundOpening.h"

#include <QDir>

namespace kzp::test {

void SmallFund::SetUp()
{
    // A fatal failure in the base setup stops here, so the rule is never installed on a half-built
    // context.
    ASSERT_NO_FATAL_FAILURE(FundFixture::SetUp());
    FundOpening::installHrRegisterRule(*m_ctx);
}

void SmallFund::TearDown()
{
    // The rules are released first, so they never outlive the context and tables the base TearDown
    // takes away.
    m_rules.reset();
    FundFixture::TearDown();
}

QString SmallFund::path(const QString& relative) const
{
    return QDir(m_db.workDir()).filePath(relative);
}

void SmallFund::openFund(const FundSetup& setup)
{
    // The register is read by the HR window, not by opening the fund.
    ASSERT_NO_FATAL_FAILURE(openNewFund({{"KwotaWpisowe", setup.entryFee},
                                         {"KwotaSkladka", 30.0},
                                         {"Procent", 5.0},
                                         {"CzyPlace", setup.payroll},
                                         {"SciezkaKadr", setup.hrFolder},
                                         {"DataZamkniecia", setup.closedUntil},
                                         {"LicznikNRP", 0},
                                         {"KiedyInnaRata", 0}},
                                        2003));
    m_rules = installLedgerRules(*m_ctx);
    refreshFund();
}

int SmallFund::addMember(const QString& surname, const QString& name, int number, const QDate& left)
{
    return fundRows().addMember({.surname = surname, .name = name, .number = number, .left = left});
}

void SmallFund::addContribution(int member, const QString& operation, double amount, const QDate& date)
{
    fundRows().addContribution({.owner = member, .operation = operation, .amount = amount, .date = date});
}

int SmallFund::addLoan(int member, double amount, int guarantor1, int guarantor2, double percent)
{
    return fundRows().addLoan({.member = member,
                               .amount = amount,
                               .percent = percent,
                               .more = {{"IdZyrant1", guarantor1}, {"IdZyrant2", guarantor2}}});
}

void SmallFund::addRepayment(int loan, double amount)
{
    // Every repayment is dated 2003-02-28, whatever the test.
    fundRows().addRepayment({.owner = loan, .amount = amount, .date = QDate(2003, 2, 28)});
}

void SmallFund::goToMember(int member)
{
    // locate finds only rows the current filter shows, so a member who has left fails here unless
    // the filter shows everyone.
    ASSERT_TRUE(m_dm->TCzlonkowie.locate(QStringLiteral("IdentyfikatorPracownika"), {member}));
}

} // namespace kzp::test
