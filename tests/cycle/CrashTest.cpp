// A process killed at any moment of the month's work (generation, registration, deleting
// everything) leaves the database whole and the month either done or untouched.
#include "DeductionsFixture.h"

#include "cycle/logic/DeductionGeneration.h"
#include "cycle/logic/DeductionsWorksheet.h"
#include "cycle/logic/LedgerRegistration.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/KillChild.h"

#include <random>
#include <unistd.h>

namespace kzp::test {
namespace {

// Sets the size of a whole month: the check below expects three deduction rows per member, so 1200
// rows.
constexpr int Members = 400;

// Generation ('G'), registration ('R') and deleting everything ('D'), over and over.
[[noreturn]] void monthAfterMonth(const QString& workDir, const Stages& stages)
try {
    // Runs in the forked child. A fund that fails to open exits with 2 and any exception exits
    // with 3, so neither can pass for a kill.
    FundWorld world(workDir);
    if (!world.openFund())
        _exit(2);
    RuleContext& ctx = *world.ctx;
    // The loop never ends, so the child stops only when it is killed. Each reached() call marks
    // the start of a stage, which lets runAndKillIn time the kill from that stage.
    for (;;) {
        // Cleared every turn, so only this turn's scripted answers are queued.
        world.dialogs.clear();
        stages.reached('G');
        DeductionGeneration(ctx).run(QDate(2003, 6, 20));
        // When McImportu already reads 6, an extra Yes is queued ahead of the usual one. Both
        // answers are queued before the registration runs.
        if (ctx.dm.TKasy.field("McImportu").asInt() == 6)
            world.dialogs.answer(Dialogs::Yes); // register again
        world.dialogs.answer(Dialogs::Yes);
        stages.reached('R');
        LedgerRegistration(ctx).run();
        // Queued before deleteAll so its question is answered.
        world.dialogs.answer(Dialogs::Yes);
        stages.reached('D');
        DeductionsWorksheet(ctx).deleteAll();
    }
} catch (...) {
    _exit(3);
}

// Returns -1 when the query yields no row.
qint64 count(store::Database& db, const QString& sql)
{
    store::Statement q = db.prepare(sql);
    return q.step() ? q.int64(0) : -1;
}

// Gives the first row of SQLite's integrity check, which reads "ok" for a sound schema.
QString integrity(store::Database& db, const QString& schema)
{
    store::Statement q = db.prepare(QStringLiteral("PRAGMA %1.integrity_check").arg(schema));
    q.step();
    return q.text(0);
}

// An empty subclass, so this test runs under the Deductions fixture with its own name.
class Crash : public Deductions {};

TEST_F(Crash, KilledMonthlyWorkLeavesTheMonthWholeOrUntouched)
{
    makeFund();
    // Each member gets one loan. Names are padded to four digits, e.g. i = 7 gives "Członek 0007".
    for (int i = 0; i < Members; ++i)
        addLoan(addMember(QStringLiteral("Członek %1").arg(i, 4, 10, QChar('0')), 0), {1000, 0, 120, 100, 0});
    const qint64 monthRows = 3 * Members;
    // The fixture's own connection is closed, so only the killed children work on the database.
    m_world.reset();

    std::mt19937 random(9);
    int generated = 0, registered = 0, empty = 0;
    for (int round = 0; round < 16; ++round) {
        // Each round aims at a stage and kills at a random moment soon after it began.
        const char stage = "GRD"[round % 3];
        const int status = runAndKillIn([&](const Stages& stages) { monthAfterMonth(workDir(), stages); }, stage,
                                        random() % 60000);
        // The child loops forever, so any status other than a kill means it failed.
        ASSERT_TRUE(killed(status)) << "the child ended by itself: " << status;

        store::Database db;
        db.open(workDir());
        const store::Tables tables(db);
        const QString schema = db.schemaFor(fundFolder());
        EXPECT_EQ(integrity(db, QStringLiteral("main")), "ok");
        EXPECT_EQ(integrity(db, schema), "ok");
        const QString potr = tables.qualified({fundFolder(), potrTable()});
        const qint64 rows = count(db, "SELECT count(*) FROM " + potr);
        const qint64 marked = count(db, "SELECT count(*) FROM " + potr + " WHERE \"Status\" = 'Z'");
        // Counts ledger rows made by registration, in both payments and installments, found by
        // their 'Generowane' document number.
        const qint64 ledger =
            count(db, "SELECT count(*) FROM " + tables.qualified({fundFolder(), "WPLATY"})
                          + " WHERE \"NrDokumentu\" = 'Generowane'")
            + count(db, "SELECT count(*) FROM " + tables.qualified({fundFolder(), "RATY"})
                            + " WHERE \"NrDokumentu\" = 'Generowane'");
        SCOPED_TRACE(QStringLiteral("round %1: %2 rows, %3 marked, %4 in the ledger")
                         .arg(round)
                         .arg(rows)
                         .arg(marked)
                         .arg(ledger)
                         .toStdString());
        // Each round falls into one of three outcomes. No rows means deleted or never generated.
        // Rows with none marked 'Z' means generated only. Otherwise every row is marked and each
        // has one ledger row.
        EXPECT_TRUE(rows == 0 || rows == monthRows) << "the generation is whole or absent";
        if (rows == 0) {
            EXPECT_EQ(ledger, 0) << "deleting everything took the registration with it";
            ++empty;
        } else if (marked == 0) {
            EXPECT_EQ(ledger, 0);
            ++generated;
        } else {
            EXPECT_EQ(marked, rows) << "registered whole";
            EXPECT_EQ(ledger, rows);
            ++registered;
        }
    }
    // The kills landed in more than one stage of the month's work.
    EXPECT_GT((empty > 0) + (generated > 0) + (registered > 0), 1)
        << empty << " empty, " << generated << " generated, " << registered << " registered";
}

} // namespace
} // namespace kzp::test
