// A process killed in the middle of a transaction that spans the working directory's database and a
// fund's database leaves both as they were before that transaction: never one written without the other.
#include "StoreFixture.h"

#include "store/Statement.h"
#include "store/Transaction.h"
#include "support/KillChild.h"

#include <unistd.h>

using namespace store;

namespace {

// Declared ahead because writePairsForever uses it before its definition below.
qint64 scalar(Database& db, const QString& sql);

// Runs in the child process and never returns normally. Each transaction inserts the same Nr into
// the work table and the fund table. Nr continues from the work table's highest value, so numbers
// stay consecutive across rounds.
[[noreturn]] void writePairsForever(const QString& workDir, const QString& fundFolder)
try {
    Database db;
    db.open(workDir);
    Tables tables(db);
    const QString work = tables.qualified({workDir, "W"});
    const QString fund = tables.qualified({fundFolder, "F"});
    for (qint64 n = scalar(db, "SELECT coalesce(max(Nr),0) FROM " + work) + 1;; ++n) {
        Transaction tx(db);
        Statement a = db.prepare("INSERT INTO " + work + " (Nr, Nazwisko) VALUES (?, 'para')");
        a.bindInt(1, n);
        a.exec();
        Statement b = db.prepare("INSERT INTO " + fund + " (Nr, Nazwisko) VALUES (?, 'para')");
        b.bindInt(1, n);
        b.exec();
        tx.commit();
    }
} catch (...) {
    // Any exception ends the child with status 3 through _exit. The parent then sees an ordinary
    // exit rather than a kill, and the killed() assertion fails.
    _exit(3);
}

qint64 scalar(Database& db, const QString& sql)
{
    Statement q = db.prepare(sql);
    q.step();
    return q.int64(0);
}

// Returns the first row of SQLite's integrity_check for the given schema, which is "ok" when no
// problem is found.
QString integrity(Database& db, const QString& schema)
{
    Statement q = db.prepare(QString("PRAGMA %1.integrity_check").arg(schema));
    q.step();
    return q.text(0);
}

} // namespace

TEST_F(StoreTest, KilledWriterLeavesBothFilesConsistent)
{
    Tables(db).create(work("W"), people());
    Tables(db).create(fund("F"), people());
    // The parent's connection is closed before the rounds start, so only the child writes while it
    // runs.
    db.close();

    // delay.next() gives each round's wait before the kill, and progressed() tells it whether that
    // round added rows.
    kzp::test::KillDelay delay(42, 20000, 60000);
    qint64 previous = 0;
    for (int round = 0; round < 12; ++round) {
        const int status = kzp::test::runAndKill([&] { writePairsForever(dir.path(), fundFolder()); }, delay.next());
        ASSERT_TRUE(kzp::test::killed(status)) << "the writer ended by itself: " << status;

        Database check;
        check.open(dir.path());
        Tables tables(check);
        const QString fundSchema = check.schemaFor(fundFolder());
        EXPECT_EQ(integrity(check, "main"), "ok");
        EXPECT_EQ(integrity(check, fundSchema), "ok");
        const qint64 inWork = scalar(check, "SELECT count(*) FROM " + tables.qualified(work("W")));
        const qint64 inFund = scalar(check, "SELECT count(*) FROM " + tables.qualified(fund("F")));
        // Equal counts show that no transaction left a row in one table without its pair in the
        // other.
        EXPECT_EQ(inWork, inFund) << "round " << round;
        // Nr starts at 1 and each commit takes the next number, so the maximum equals the count
        // only when the rows are 1..n with no gap.
        EXPECT_EQ(scalar(check, "SELECT coalesce(max(Nr),0) FROM " + tables.qualified(work("W"))), inWork)
            << "each transaction writes the next pair";
        // A kill must never undo rows committed in an earlier round.
        EXPECT_GE(inWork, previous);
        delay.progressed(inWork > previous);
        previous = inWork;
    }
    EXPECT_GT(previous, 0) << "the writer never committed anything; the test proves nothing";
}
