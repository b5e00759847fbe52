// A process killed while it posts months leaves every posting whole or absent: no document without
// all its entries, and a counter that matches the documents written.
#include "AccountingFixture.h"

#include "accounting/logic/MonthlyPosting.h"
#include "data/FundOpening.h"
#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/KillDelay.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

class YesDialogs : public Dialogs {
public:
    Button show(const Message& message) override { return (message.buttons & Yes) ? Yes : Ok; }
};

[[noreturn]] void postForever(const QString& workDir)
try {
    store::Database db;
    db.open(workDir);
    TDM dm(db);
    dm.openSharedCursors();
    Session session;
    session.workDir = workDir;
    session.processingDate = DateTriple::fromValues(2003, 6, 30);
    for (bool& right : session.currentUser.rights)
        right = true;
    YesDialogs dialogs;
    RuleContext ctx{dm, session, dialogs, {}};
    const auto rules = installAccountingRules(ctx);
    dm.TKasy.first();
    if (!FundOpening(ctx).open())
        _exit(4);
    for (;;)
        if (MonthlyPosting(ctx).run(QDate(2003, 6, 30)).outcome != MonthlyPosting::Outcome::Posted)
            _exit(5);
} catch (...) {
    _exit(3);
}

class PostingCrashTest : public AccountingFixture {};

TEST_F(PostingCrashTest, AKilledPostingLeavesWholeDocumentsOnly)
{
    const int cash = addAccount("100", QStringLiteral("Kasa"));
    const int funds = addAccount("851", QStringLiteral("Wkłady członków"));
    for (int i = 0; i < 200; ++i)
        addContribution("20", 10.0 + i, i % 2 ? "K" : "L", QDate(2003, 6, 1 + i % 30));
    addMapRow("20", "K", cash, "WN");
    addMapRow("20", "L", cash, "WN");
    addMapRow("20", "-", funds, "MA");
    m_rules.reset();
    m_dm.reset();
    m_db.close();

    KillDelay delay(7, 150000, 250000);
    qint64 previous = 0;
    for (int round = 0; round < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            postForever(m_dir.path());
        usleep(delay.next());
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the poster ended by itself: " << status;

        m_db.open(m_dir.path());
        const QList<QVariantList> documents = rows(dokTableName(2003), {"ID", "NrDokumentu"});
        for (const QVariantList& d : documents)
            EXPECT_EQ(rows(dokPozTableName(2003), {"Lp"}, QStringLiteral("IdDokumentu = %1").arg(d[0].toInt())).size(), 3)
                << "document " << d[1].toInt() << " in round " << round;
        const qint64 count = documents.size();
        EXPECT_EQ(counter(2003, 1), count == 0 ? -1 : count) << "round " << round;
        EXPECT_EQ(rows(dokPozTableName(2003), {"Id"}).size(), count * 3);
        EXPECT_GE(count, previous);
        delay.progressed(count > previous);
        previous = count;
        m_db.close();
    }
    EXPECT_GT(previous, 0) << "nothing was ever posted; the test proves nothing";
    m_db.open(m_dir.path());
}

} // namespace
} // namespace kzp::test
