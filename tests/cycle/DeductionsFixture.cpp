/*
 * Builds the program state the deduction tests run in and the Deductions fixture around it.
 * FundWorld opens a working directory, logs in an administrator and installs the HR-register,
 * payroll-recovery and ledger rules on one RuleContext. The fixture owns a temporary directory and
 * one FundWorld. Each test calls makeFund first, which appends and opens the fund, then adds
 * members, loans and deductions straight into fund 1's tables through FundRows. Because those
 * writes bypass the cursors, refresh() must be called before code that reads the cursors.
 */
#include "DeductionsFixture.h"

#include "cycle/logic/PayrollExportRecovery.h"
#include "data/FundOpening.h"
#include "data/TableNames.h"
#include "support/FundFixture.h"

#include <QDir>

namespace kzp::test {

FundWorld::FundWorld(const QString& workDir)
{
    openWorkingDirectory(db, dm, workDir);
    // The processing date is 2003-06-30, and the start date that follows is two days later.
    logInAdministrator(session, db.workDir(), DateTriple::fromValues(2003, 6, 30));
    session.startDate = DateTriple::fromValues(2003, 7, 2);
    // The user list holds only the logged-in administrator.
    session.users = {session.currentUser};
    // The context refers to this object's dm, session and dialogs, so it is valid only while this
    // FundWorld lives.
    ctx = std::make_unique<RuleContext>(RuleContext{*dm, session, dialogs, {}});
    FundOpening::installHrRegisterRule(*ctx);
    PayrollExportRecovery::install(*ctx);
    // The returned owner of the ledger rules is kept in rules for the world's lifetime.
    rules = installLedgerRules(*ctx);
}

FundWorld::~FundWorld()
{
    // Released in the body, before any member such as ctx or dm is destroyed.
    rules.reset();
    // The process's current directory is moved to the system temp path, away from the working
    // directory being torn down.
    QDir::setCurrent(QDir::tempPath());
}

bool FundWorld::openFund()
{
    // The fund cursor is re-read and moved to its first row so FundOpening sees the current
    // register row.
    dm->TKasy.refresh();
    dm->TKasy.first();
    return FundOpening(*ctx).open();
}

void Deductions::SetUp()
{
    freshWorkingDirectory();
}

void Deductions::freshWorkingDirectory()
{
    // The old world is dropped before m_dir is replaced, so its database is closed before the old
    // temporary directory is deleted.
    m_world.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here returns from the method early, leaving m_world empty.
    ASSERT_TRUE(m_dir->isValid());
    m_world = std::make_unique<FundWorld>(m_dir->path());
}

void Deductions::TearDown()
{
    m_world.reset();
}

QString Deductions::fundFolder() const
{
    // Assumes the fund appended by makeFund receives identifier 1, as the first fund of a fresh
    // directory.
    return fundFolderPath(m_dir->path(), 1);
}

void Deductions::makeFund(const FundSetup& setup)
{
    // The fund is appended for the year 2003, with zero interest and the NRP counter at zero.
    ASSERT_NO_FATAL_FAILURE(appendFund(dm(),
                                       {{"KwotaWpisowe", setup.entryFee},
                                        {"KwotaSkladka", setup.contribution},
                                        {"Procent", 0.0},
                                        {"CzyPlace", setup.payroll},
                                        {"DataZamkniecia", setup.closedUntil},
                                        {"LicznikNRP", 0},
                                        {"KiedyInnaRata", setup.kiedyInnaRata},
                                        {"SciezkaPlac", setup.payrollFolder},
                                        {"KodRata", setup.installmentCode}},
                                       2003));
    // Dialogs are cleared before opening so a failure message shows only the opening's messages.
    // They are cleared again afterwards so tests start with an empty list.
    dialogs().clear();
    ASSERT_TRUE(m_world->openFund()) << dialogs().texts().join('|').toStdString();
    dialogs().clear();
}

void Deductions::setFund(const QString& field, const QVariant& value)
{
    store::Cursor& fund = dm().TKasy;
    fund.edit();
    fund.setValue(field, value);
    fund.post();
}

int Deductions::addMember(const MemberSetup& m)
{
    // Invalid dates are stored as null.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    return fundRows().addMember({.surname = m.surname,
                                 .name = m.name,
                                 .number = m.number ? m.number : ++m_nextNumber,
                                 .left = m.left,
                                 .department = m.department,
                                 .own = m.own,
                                 .more = {{"DataZawieszeniaOd", date(m.suspendedFrom)},
                                          {"DataZawieszeniaDo", date(m.suspendedTo)},
                                          {"InnaKwotaSkladki", m.otherContribution}}});
}

int Deductions::addLoan(int member, const LoanSetup& l)
{
    return fundRows().addLoan(
        {.member = member,
         .date = l.date,
         .amount = l.amount,
         .percent = l.percent,
         .more = {{"RataPierwsza", l.first}, {"KolejnaRata", l.regular}, {"OstatniaRata", l.last}}});
}

void Deductions::addRepayment(int loan, double amount, const QDate& date)
{
    fundRows().addRepayment({.owner = loan, .amount = amount, .date = date});
}

void Deductions::addContribution(int member, const QString& operation, double amount, const QDate& date,
                                 const QString& status, const QString& document)
{
    fundRows().addContribution(
        {.owner = member, .operation = operation, .amount = amount, .date = date, .status = status, .document = document});
}

qint64 Deductions::addDeduction(int member, const QString& operation, double amount, const QString& status,
                                const QDate& date)
{
    // The surname is "Osoba <member>" and the worker number is 500 + member, e.g. member 3 gives
    // 503. An empty status is stored as null.
    return fundRows().insert(potrTable(), {{"IdentyfikatorPracownika", member},
                                {"Nazwisko", QStringLiteral("Osoba %1").arg(member)},
                                {"NrPracownika", 500 + member},
                                {"DataOperacji", date},
                                {"Kwota", amount},
                                {"Operacja", operation},
                                {"Status", status.isEmpty() ? QVariant() : QVariant(status)}});
}

void Deductions::refresh()
{
    refreshOpenCursors({&dm().TCzlonkowie, &dm().TZyranci, &dm().TPozyczki, &dm().TPozyczkiRob, &dm().TWplaty,
                       &dm().TWplatyRob, &dm().TRaty, &dm().TRatyRob, &dm().TPotr, &dm().TPotrPoprzedniMc});
}

QList<QVariantList> Deductions::rows(const QString& table, const QStringList& columns, const QString& where)
{
    return fundRows().select(table, columns, where);
}

QList<QVariantList> Deductions::deductions(const QString& where)
{
    // Columns in the order member, operation, amount, status.
    return rows(potrTable(), {"IdentyfikatorPracownika", "Operacja", "Kwota", "Status"}, where);
}

} // namespace kzp::test
