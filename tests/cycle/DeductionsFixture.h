#pragma once

#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "support/FundRows.h"
#include "support/ScriptedDialogs.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kzp::test {

// The fund's register row.
struct FundSetup {
    bool payroll = false;       // CzyPlace
    double contribution = 30.0; // KwotaSkladka
    double entryFee = 50.0;     // KwotaWpisowe
    int kiedyInnaRata = 0;
    QDate closedUntil = QDate(2003, 5, 31);
    QString payrollFolder = QStringLiteral("place"); // SciezkaPlac
    QString installmentCode = QStringLiteral("613"); // KodRata
};

struct MemberSetup {
    QString surname;
    QString name = QStringLiteral("Jan");
    int number = 0;
    bool own = true;
    QDate left;
    QDate suspendedFrom;
    QDate suspendedTo;
    double otherContribution = 0;
    int department = 1;
};

struct LoanSetup {
    double amount = 1000;
    double percent = 0;
    double first = 100;   // RataPierwsza
    double regular = 100; // KolejnaRata
    double last = 0;      // OstatniaRata
    QDate date = QDate(2003, 1, 15);
};

// The program's state over one working directory: the data module, the session of a user with
// every right for the processing date 2003-06-30, the scripted message boxes and the ledger's rules,
// with fund 1 opened as the main window opens it.
struct FundWorld {
    store::Database db;
    std::unique_ptr<TDM> dm;
    Session session;
    ScriptedDialogs dialogs;
    std::unique_ptr<RuleContext> ctx;
    std::unique_ptr<LedgerRules> rules;

    explicit FundWorld(const QString& workDir);
    ~FundWorld();
    // Opens the fund again (after its register row or tables changed).
    bool openFund();
};

// A working directory with one fund and helpers that write rows straight into its tables.
class Deductions : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the fund and opens it.
    void makeFund(const FundSetup& setup = FundSetup());
    void setFund(const QString& field, const QVariant& value);

    int addMember(const MemberSetup& m);
    int addMember(const QString& surname, int number) { return addMember(MemberSetup{surname, QStringLiteral("Jan"), number}); }
    int addLoan(int member, const LoanSetup& loan = LoanSetup());
    void addRepayment(int loan, double amount, const QDate& date = QDate(2003, 2, 28));
    void addContribution(int member, const QString& operation, double amount, const QDate& date = QDate(2003, 1, 31),
                         const QString& status = QStringLiteral("P"), const QString& document = QString());
    qint64 addDeduction(int member, const QString& operation, double amount, const QString& status = QString(),
                        const QDate& date = QDate(2003, 6, 30));
    // Reads the cursors again after rows were written behind their backs.
    void refresh();

    // Rows of a fund table matching an SQL condition, in storing order.
    QList<QVariantList> rows(const QString& table, const QStringList& columns, const QString& where = QString());
    // The month's deductions: member, operation, amount, status.
    QList<QVariantList> deductions(const QString& where = QString());
    QString potrTable() const { return QStringLiteral("POTR20036"); }
    QString fundFolder() const;
    QString workDir() const { return m_dir->path(); }
    // Starts again in a new, empty working directory (for cases that each need their own fund).
    void freshWorkingDirectory();

    TDM& dm() { return *m_world->dm; }
    RuleContext& ctx() { return *m_world->ctx; }
    ScriptedDialogs& dialogs() { return m_world->dialogs; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FundWorld> m_world;

private:
    FundRows fundRows() { return FundRows(m_world->db, fundFolder()); }
    int m_nextNumber = 100;
};

} // namespace kzp::test
