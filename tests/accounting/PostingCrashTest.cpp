// A process killed while it posts months leaves every posting whole or absent: no document without
// all its entries, and a counter that matches the documents written.
#include "AccountingFixture.h"

#include "accounting/logic/MonthlyPosting.h"
#include "data/FundOpening.h"
#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/CrashChild.h"
#include "support/KillChild.h"

#include <unistd.h>

namespace kzp::test {
namespace {

// Runs in the child process. It opens the fund as of 30 June 2003 and posts the month over and
// over until it is killed. Exit codes 3, 4 and 5 stand for an exception, a failed opening and an
// outcome other than Posted, so any exit on its own shows up in the parent's status check.
[[noreturn]] void postForever(const QString& workDir)
try {
    CrashChild child(workDir, DateTriple::fromValues(2003, 6, 30));
    const auto rules = installAccountingRules(child.ctx);
    if (!child.openFund())
        _exit(4);
    for (;;)
        if (MonthlyPosting(child.ctx).run(QDate(2003, 6, 30)).outcome != MonthlyPosting::Outcome::Posted)
            _exit(5);
} catch (...) {
    _exit(3);
}

class PostingCrashTest : public AccountingFixture {};

TEST_F(PostingCrashTest, AKilledPostingLeavesWholeDocumentsOnly)
{
    const int cash = addAccount("100", QStringLiteral("Kasa"));
    const int funds = addAccount("851", QStringLiteral("Wkłady członków"));
    // Two hundred contributions, alternating K and L over days 1 to 30, give each posting enough
    // writing for a kill to land in the middle of it.
    for (int i = 0; i < 200; ++i)
        addContribution("20", 10.0 + i, i % 2 ? "K" : "L", QDate(2003, 6, 1 + i % 30));
    // With these map rows, the test expects each posted document to carry exactly three entries.
    addMapRow("20", "K", cash, "WN");
    addMapRow("20", "L", cash, "WN");
    addMapRow("20", "-", funds, "MA");
    // The parent releases its rules, data module and database before the children run. It reopens
    // the database only to inspect between rounds.
    m_rules.reset();
    m_dm.reset();
    m_db.close();

    // delay.next gives the kill time for each round, and progressed tells it whether that round
    // added any document.
    KillDelay delay(7, 150000, 250000);
    qint64 previous = 0;
    for (int round = 0; round < 10; ++round) {
        const int status = runAndKill([&] { postForever(m_dir.path()); }, delay.next());
        ASSERT_TRUE(killed(status)) << "the poster ended by itself: " << status;

        m_db.open(m_dir.path());
        const QList<QVariantList> documents = rows(dokTableName(2003), {"ID", "NrDokumentu"});
        for (const QVariantList& d : documents)
            EXPECT_EQ(rows(dokPozTableName(2003), {"Lp"}, QStringLiteral("IdDokumentu = %1").arg(d[0].toInt())).size(), 3)
                << "document " << d[1].toInt() << " in round " << round;
        const qint64 count = documents.size();
        // The counter for code 1 must equal the number of documents written, or be -1 while no
        // document has been written.
        EXPECT_EQ(counter(2003, 1), count == 0 ? -1 : count) << "round " << round;
        EXPECT_EQ(rows(dokPozTableName(2003), {"Id"}).size(), count * 3);
        // Documents written in earlier rounds must survive the later kills.
        EXPECT_GE(count, previous);
        delay.progressed(count > previous);
        previous = count;
        m_db.close();
    }
    // At least one round must have written a document, otherwise the checks above held only
    // trivially.
    EXPECT_GT(previous, 0) << "nothing was ever posted; the test proves nothing";
    // The database is left open at the end, as it was before the rounds began.
    m_db.open(m_dir.path());
}

} // namespace
} // namespace kzp::test
