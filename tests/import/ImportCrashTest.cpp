// An import killed at any moment leaves the month's previous import or the complete new one.
#include "ImportFixture.h"

#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/KillChild.h"

#include <random>
#include <unistd.h>

namespace kzp::test {
namespace {

// Each member gets a loan and an exported installment, so a full June import books 300
// contributions and 300 repayments, as checked before the kills.
constexpr int Members = 300;

// Runs in the killed child: opens the fund in workDir and imports June 2003 over and over, from
// the lists on even rounds and the card file on odd ones, until killed. Failing to open exits with
// 2 and any exception exits with 3; both are ordinary exits, which the killed() check rejects.
[[noreturn]] void importAgainAndAgain(const QString& workDir)
try {
    FundWorld world(workDir);
    if (!world.openFund())
        _exit(2);
    for (int round = 0;; ++round) {
        // Clearing drops the previous round's answers, so the Yes must be queued again before
        // every run.
        world.dialogs.clear();
        world.dialogs.answer(Dialogs::Yes); // the repeat question
        PayrollImport(*world.ctx).run(round % 2 ? PayrollImport::Source::Kart : PayrollImport::Source::Lis, 2003, 6);
    }
} catch (...) {
    _exit(3);
}

qint64 count(store::Database& db, const QString& sql)
{
    store::Statement q = db.prepare(sql);
    // Gives -1 when the query returns no row, a value that no expected count matches.
    return q.step() ? q.int64(0) : -1;
}

TEST_F(PayrollImportTest, KilledImportLeavesThePreviousOrTheWholeNewImport)
{
    for (int i = 0; i < Members; ++i) {
        const int member = addMember(QStringLiteral("Członek %1").arg(i, 4, 10, QChar('0')), 1000 + i);
        addLoan(member);
        exportInstallment(1000 + i, 100);
    }
    closeMonth(june());
    ASSERT_TRUE(runImport(PayrollImport::Source::Lis).done);
    const qint64 fullContributions = contributionsOfJune().size();
    const qint64 fullRepayments = repaymentsOfJune().size();
    ASSERT_EQ(fullContributions, Members);
    ASSERT_EQ(fullRepayments, Members);
    // The parent's own world is reset before the children open the same work directory.
    m_world.reset();

    std::mt19937 random(4);
    int lis = 0, kart = 0;
    for (int round = 0; round < 12; ++round) {
        // The fixed seed makes the kill delays the same on every run.
        const int status = runAndKill([&] { importAgainAndAgain(workDir()); }, 100000 + random() % 2500000);
        ASSERT_TRUE(killed(status)) << "the child ended by itself: " << status;

        store::Database db;
        db.open(workDir());
        const store::Tables tables(db);
        const QString june = QStringLiteral(" WHERE \"DataOperacji\" BETWEEN '2003-06-01' AND '2003-06-30' AND \"Status\" = 'P'");
        const qint64 contributions = count(db, "SELECT count(*) FROM " + tables.qualified({fundFolder(), table::Wplaty}) + june);
        const qint64 repayments = count(db, "SELECT count(*) FROM " + tables.qualified({fundFolder(), table::Raty}) + june);
        // Contributions whose document number ends in kartoteki were booked from the card file,
        // whose document texts end that way, as in Lista 12 z kartoteki.
        const qint64 fromCard = count(db, "SELECT count(*) FROM " + tables.qualified({fundFolder(), table::Wplaty}) + june
                                              + " AND \"NrDokumentu\" LIKE '%kartoteki'");
        SCOPED_TRACE(QStringLiteral("round %1: %2 contributions, %3 repayments, %4 from the card file")
                         .arg(round).arg(contributions).arg(repayments).arg(fromCard).toStdString());
        EXPECT_EQ(contributions, fullContributions);
        EXPECT_EQ(repayments, fullRepayments);
        // A surviving state that mixes rows from both sources means a killed import left part of
        // itself behind.
        EXPECT_TRUE(fromCard == 0 || fromCard == contributions) << "one import whole, never a mix";
        (fromCard == 0 ? lis : kart)++;
    }
    EXPECT_GT(lis + kart, 0);
    std::printf("killed imports: %d left the lists' import, %d the card file's\n", lis, kart);
}

} // namespace
} // namespace kzp::test
