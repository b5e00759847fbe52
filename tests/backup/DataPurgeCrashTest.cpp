// A purge killed with SIGKILL at any moment leaves the fund either as it was or completely purged,
// with sound database files and every balance as before.
#include "BackupFixture.h"

#include "common/MoneyRounding.h"
#include "maintenance/logic/DataPurge.h"
#include "data/Balances.h"
#include "data/FundOpening.h"
#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "support/CrashChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

[[noreturn]] void purgeInChild(const QString& workDir)
{
    try {
        CrashChild child(workDir, DateTriple::fromValues(2004, 6, 30));
        if (!child.openFund())
            _exit(4);
        child.dm.setReportFlag(false);
        const DataPurge::Result result = DataPurge(child.ctx).run(2003, QDate(2004, 6, 30));
        _exit(result.outcome == DataPurge::Outcome::Purged ? 0 : 5);
    } catch (...) {
        _exit(3);
    }
}

struct FundState {
    bool purged = false;
    QMap<QString, double> balances;
    qint64 oldRows = 0;     // contributions and repayments of 2003 or before, balance rows aside
    qint64 balanceRows = 0; // status "A"
    qint64 loans = 0;
    QString integrity;
};

class PurgeCrash : public BackupFund {
protected:
    // 300 members over five years, with loans repaid in full and loans still owing.
    void makeLargeFund()
    {
        store::Transaction tx(m_db);
        for (int n = 1; n <= 300; ++n) {
            const int member = addMember(QStringLiteral("Członek %1").arg(n, 3, 10, QLatin1Char('0')), n,
                                         n % 10 == 0 ? QDate(2003, 12, 31) : QDate());
            addContribution(member, "10", 10.0, QDate(2000, 1, 31));
            for (int year = 2000; year <= 2004; ++year)
                for (int m = 1; m <= (year == 2004 ? 5 : 12); ++m)
                    addContribution(member, "20", 20.0 + n % 7, QDate(year, m, 1).addMonths(1).addDays(-1));
            if (n % 4 == 0)
                addContribution(member, "50", 150.0, QDate(2002, 6, 30));
            const int repaid = addLoan(member, QDate(2001, 2, 1), 1000.0, 5.0);
            for (int m = 1; m <= 10; ++m)
                addRepayment(repaid, 105.0, QDate(2001, 2 + m / 2, 28));
            const int owing = addLoan(member, QDate(2003, 3, 1), 2000.0 + n, 2.0);
            for (int m = 4; m <= 18; ++m)
                addRepayment(owing, 120.0, QDate(2003 + (m - 1) / 12, (m - 1) % 12 + 1, 28));
        }
        tx.commit();
    }

    static FundState stateOf(const QString& workDir, const QString& fundFolder)
    {
        FundState s;
        store::Database db;
        db.open(workDir);
        const store::Tables tables(db);
        const QString schema = db.schemaFor(fundFolder);
        const auto scalar = [&](const QString& sql) {
            store::Statement q = db.prepare(sql);
            q.step();
            return q.int64(0);
        };
        store::Statement check = db.prepare(QStringLiteral("PRAGMA %1.integrity_check").arg(schema));
        check.step();
        s.integrity = check.text(0);
        store::Statement main = db.prepare("PRAGMA main.integrity_check");
        main.step();
        s.integrity += '/' + main.text(0);

        s.purged = tables.exists({fundFolder, DataPurge::copyName(table::Pozyczki, 2003)});
        const QString w = tables.qualified({fundFolder, table::Wplaty});
        const QString r = tables.qualified({fundFolder, table::Raty});
        const QString p = tables.qualified({fundFolder, table::Pozyczki});
        const QString old = QStringLiteral("(\"DataOperacji\" IS NULL OR \"DataOperacji\" <= '2003-12-31') "
                                           "AND coalesce(\"Status\", '') <> 'A'");
        s.oldRows = scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(w, old))
                    + scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(r, old));
        s.balanceRows = scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"Status\" = 'A'").arg(w))
                        + scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"Status\" = 'A'").arg(r));
        s.loans = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(p));

        store::Statement members = db.prepare(
            QStringLiteral("SELECT \"IdentyfikatorPracownika\", total(CASE WHEN \"Operacja\" IN ('20','40') THEN "
                           "\"Kwota\" WHEN \"Operacja\" = '50' THEN -\"Kwota\" END), "
                           "total(CASE WHEN \"Operacja\" = '10' THEN \"Kwota\" END) FROM %1 GROUP BY 1")
                .arg(w));
        while (members.step()) {
            s.balances.insert(QStringLiteral("Wklad %1").arg(members.int64(0)), roundMoney(members.real(1), 2));
            s.balances.insert(QStringLiteral("Wpisowe %1").arg(members.int64(0)), roundMoney(members.real(2), 2));
        }
        store::Statement loans = db.prepare(
            QStringLiteral("SELECT p.\"Identyfikator\", p.\"KwotaPozyczki\", p.\"KwotaSaldaStarego\", "
                           "p.\"ProcentOdsetek\", (SELECT total(\"Kwota\") FROM %2 r "
                           "WHERE r.\"IdentyfikatorPozyczki\" = p.\"Identyfikator\") FROM %1 p")
                .arg(p, r));
        while (loans.step()) {
            const double saldo = loanFigures(loans.real(1), loans.real(2), loans.real(3), loans.real(4)).saldo;
            if (roundMoney(saldo, 2) != 0.0) // a loan repaid in full may be gone after the purge
                s.balances.insert(QStringLiteral("Saldo %1").arg(loans.int64(0)), roundMoney(saldo, 2));
        }
        return s;
    }

    void copyFiles(const QString& from, const QString& to)
    {
        for (const QString& relative : {QStringLiteral("dane.sqlite"), QStringLiteral("Kas1/dane.sqlite")}) {
            const QString target = QDir(to).filePath(relative);
            QDir().mkpath(QFileInfo(target).path());
            for (const QString& name : QDir(QFileInfo(target).path()).entryList({"dane.sqlite*"}, QDir::Files))
                QFile::remove(QDir(QFileInfo(target).path()).filePath(name));
            ASSERT_TRUE(QFile::copy(QDir(from).filePath(relative), target));
        }
    }

    // Runs the purge in a child; kills it after `delayUs` (never, when negative). Answers whether
    // the child was killed before it ended by itself.
    bool runChild(qint64 delayUs)
    {
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0)
            purgeInChild(workDir());
        if (delayUs >= 0) {
            usleep(useconds_t(delayUs));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        return false;
    }
};

TEST_F(PurgeCrash, KilledAtAnyMomentTheFundIsAsBeforeOrCompletelyPurged)
{
    makeLargeFund();
    const QString folder = fundFolder();
    m_dm.reset(); // the test's own connection lets the files go
    m_db.close();
    QTemporaryDir pristine;
    copyFiles(workDir(), pristine.path());

    const FundState before = stateOf(workDir(), folder);
    ASSERT_GT(before.oldRows, 10000);
    copyFiles(pristine.path(), workDir());

    // A run to its end, timed, gives the purged state to compare with.
    QElapsedTimer timer;
    timer.start();
    ASSERT_FALSE(runChild(-1));
    const qint64 fullUs = timer.nsecsElapsed() / 1000;
    const FundState after = stateOf(workDir(), folder);
    ASSERT_TRUE(after.purged);
    // Only the 30 members who left keep their old rows: the entry fee, 48 contributions, 19
    // repayments each, and a refund for every second one of them.
    EXPECT_EQ(after.oldRows, 30 * (1 + 48 + 10 + 9) + 15);
    EXPECT_EQ(after.balances, before.balances);
    EXPECT_LT(after.loans, before.loans);

    int keptBefore = 0, keptAfter = 0;
    for (int round = 1; round <= 12; ++round) {
        copyFiles(pristine.path(), workDir());
        const bool killed = runChild(fullUs * round / 10);
        const FundState s = stateOf(workDir(), folder);
        SCOPED_TRACE(round);
        EXPECT_EQ(s.integrity, "ok/ok");
        EXPECT_EQ(s.balances, before.balances);
        if (s.purged) {
            ++keptAfter;
            EXPECT_EQ(s.oldRows, after.oldRows);
            EXPECT_EQ(s.balanceRows, after.balanceRows);
            EXPECT_EQ(s.loans, after.loans);
        } else {
            ++keptBefore;
            EXPECT_TRUE(killed);
            EXPECT_EQ(s.oldRows, before.oldRows);
            EXPECT_EQ(s.balanceRows, 0);
            EXPECT_EQ(s.loans, before.loans);
        }
    }
    EXPECT_GT(keptBefore, 0) << "no kill came before the commit: the test proves nothing";
    EXPECT_GT(keptAfter, 0);
}

} // namespace
} // namespace kzp::test
