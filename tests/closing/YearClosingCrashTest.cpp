// The year closing killed at any point leaves either the state before it (December open, the
// previous opening balance if any untouched) or the complete new one (December closed, one opening
// balance with an entry for every account).
#include "common/Dialogs.h"
#include "cycle/logic/MonthClosing.h"
#include "data/FundTables.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "support/KillChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

constexpr int Accounts = 400;

class SilentDialogs : public Dialogs {
public:
    Button show(const Message&) override { return Ok; }
};

struct FundSetup {
    QString workDir;
    QString fundFolder;
};

qint64 scalar(store::Database& db, const QString& sql)
{
    store::Statement q = db.prepare(sql);
    return q.step() ? q.int64(0) : -1;
}

// A fund closed up to November 2003 with a year of entries on every account: account k ends
// the year with the balance k - 200 (debit when positive).
FundSetup makeFund(const QString& workDir)
{
    store::Database db;
    db.open(workDir);
    WorkingDirectory::initialise(db);
    TDM dm(db);
    dm.openSharedCursors();
    dm.TKasy.append();
    dm.TKasy.setValue("NazwaKasy", QStringLiteral("KZP"));
    dm.TKasy.setValue("RodzajKasy", "K");
    dm.TKasy.setValue("DataZamkniecia", QDate(2003, 11, 30));
    dm.TKasy.post();
    FundSetup s{workDir, fundFolderPath(workDir, dm.TKasy.field("Identyfikator").asInt())};
    QDir().mkpath(s.fundFolder);
    FundTables(db).createFundTables(s.fundFolder);
    FundTables(db).ensureYearTables(s.fundFolder, 2003);
    const store::Tables tables(db);
    store::Transaction tx(db);
    store::Statement account =
        db.prepare("INSERT INTO " + tables.qualified({workDir, table::Konta}) + " (SymbolKonta, NazwaKonta) VALUES (?, 'x')");
    store::Statement doc = db.prepare("INSERT INTO " + tables.qualified({s.fundFolder, dokTableName(2003)})
                                      + " (NrDokumentu, IdKoduDokumentu, DataDokumentu) VALUES (?, 1, ?)");
    store::Statement entry = db.prepare("INSERT INTO " + tables.qualified({s.fundFolder, dokPozTableName(2003)})
                                        + " (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA) VALUES (?, ?, ?, ?, ?)");
    for (int k = 1; k <= Accounts; ++k) {
        account.reset();
        account.bindText(1, QString::number(100 + k));
        account.exec();
    }
    for (int k = 1; k <= Accounts; ++k) {
        doc.reset();
        doc.bindInt(1, k).bindText(2, QDate(2003, 1 + k % 12, 10).toString(Qt::ISODate));
        doc.exec();
        const qint64 id = db.lastInsertRowId();
        for (int lp = 1; lp <= 5; ++lp) {
            entry.reset();
            const double amount = lp == 5 ? double(k - 200) : 10.0 * lp;
            entry.bindInt(1, id).bindInt(2, lp).bindInt(3, k);
            entry.bindDouble(4, lp == 5 ? std::max(amount, 0.0) : amount);
            entry.bindDouble(5, lp == 5 ? std::max(-amount, 0.0) : amount);
            entry.exec();
        }
    }
    tx.commit();
    return s;
}

// Reopens December when the last round closed it, then closes it again: the year closing.
// Reopens December when it is closed, then closes it ('C' as the closing begins).
[[noreturn]] void closeDecember(const QString& workDir, const Stages& stages)
try {
    store::Database db;
    db.open(workDir);
    TDM dm(db);
    dm.openSharedCursors();
    dm.TKasy.first();
    Session session;
    session.workDir = workDir;
    for (bool& right : session.currentUser.rights)
        right = true;
    SilentDialogs dialogs;
    RuleContext ctx{dm, session, dialogs, {}};
    MonthClosing closing(ctx);
    if (closing.closingDate().month() == 12)
        closing.cancel();
    stages.reached('C');
    _exit(closing.close() ? 0 : 4);
} catch (...) {
    _exit(3);
}

TEST(YearClosingCrash, KilledClosingLeavesTheOldOrTheCompleteNewState)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FundSetup s = makeFund(dir.path());

    // One closing left to finish tells how long a closing takes on this machine; each kill comes at a
    // random moment of that time after the closing began, so that some land half-way however fast or
    // loaded the machine is.
    qint64 closingMicroseconds = 0;
    {
        Stages stages;
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0)
            closeDecember(s.workDir, stages);
        ASSERT_TRUE(stages.waitFor('C'));
        QElapsedTimer timer;
        timer.start();
        int firstStatus = 0;
        waitpid(first, &firstStatus, 0);
        ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << "the closing failed: " << firstStatus;
        closingMicroseconds = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    }

    std::mt19937 random(7);
    int closedSeen = 1, openSeen = 0, killedSeen = 0;
    for (int round = 0; round < 24; ++round) {
        const int status = runAndKillIn([&](const Stages& stages) { closeDecember(s.workDir, stages); }, 'C',
                                        useconds_t(random() % (closingMicroseconds * 11 / 10)));
        // Killed on the way, or finished before the kill came.
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the closing failed: " << status;
        killedSeen += WIFSIGNALED(status) ? 1 : 0;

        store::Database check;
        check.open(s.workDir);
        const store::Tables tables(check);
        const QString fundSchema = check.schemaFor(s.fundFolder);
        for (const QString& schema : {QStringLiteral("main"), fundSchema}) {
            store::Statement q = check.prepare(QStringLiteral("PRAGMA %1.integrity_check").arg(schema));
            ASSERT_TRUE(q.step());
            EXPECT_EQ(q.text(0), QStringLiteral("ok"));
        }
        store::Statement date = check.prepare("SELECT DataZamkniecia FROM " + tables.qualified({s.workDir, table::Kasy}));
        ASSERT_TRUE(date.step());
        const QString closed = date.text(0);
        ASSERT_TRUE(closed == "2003-11-30" || closed == "2003-12-31") << closed.toStdString();
        (closed == "2003-12-31" ? closedSeen : openSeen)++;

        if (!tables.exists({s.fundFolder, dokTableName(2004)})) {
            EXPECT_EQ(closed, "2003-11-30") << "December closed without next year's journal";
            continue;
        }
        const QString docs = tables.qualified({s.fundFolder, dokTableName(2004)});
        const QString entries = tables.qualified({s.fundFolder, dokPozTableName(2004)});
        const qint64 documents = scalar(check, "SELECT count(*) FROM " + docs + " WHERE IdKoduDokumentu = 0");
        EXPECT_LE(documents, 1);
        if (closed == "2003-12-31") {
            EXPECT_EQ(documents, 1) << "round " << round;
        }
        if (documents == 0)
            continue;
        // Every account carried, each with its own balance, and no entry twice.
        EXPECT_EQ(scalar(check, "SELECT count(*) FROM " + entries), Accounts) << "round " << round;
        EXPECT_EQ(scalar(check, "SELECT count(*) FROM " + entries
                                    + " WHERE round(KwotaWN - KwotaMA, 2) = IdKonta - 200 AND Lp = IdKonta"),
                  Accounts)
            << "round " << round;
    }
    EXPECT_GT(closedSeen, 0) << "no closing ever completed; the test proves nothing";
    EXPECT_GT(openSeen, 0);
    EXPECT_GT(killedSeen, 0) << "no closing was ever interrupted";
}

} // namespace
} // namespace kzp::test
