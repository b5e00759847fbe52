/*
 * Tests how ReadTransaction scopes hold one shared read on the database and how writes inside a
 * scope behave. OtherConnection opens its own connection to the same file and checks at once,
 * without waiting, whether it could write, which shows whether our side holds a read. The fixture
 * gives each test a working-folder table with three members: Adamski, Bąk and Cieślak.
 */
#include "StoreFixture.h"

#include "store/ReadTransaction.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <sqlite3.h>

using namespace store;

namespace {

// A second process's view of the working directory's database: a raw connection that never waits
// for a lock, so it tells at once whether ours holds one.
class OtherConnection {
public:
    explicit OtherConnection(const QString& workDir)
    {
        sqlite3_open(Database::databasePath(workDir).toUtf8().constData(), &m_db);
        // A busy timeout of zero makes a locked database fail at once instead of waiting, so
        // canWrite answers immediately.
        sqlite3_busy_timeout(m_db, 0);
    }
    ~OtherConnection() { sqlite3_close(m_db); }

    // Whether a writer could take the database now (it takes and gives back the exclusive lock).
    bool canWrite()
    {
        if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        // Gives the exclusive lock straight back, so that the next check and our own connection
        // are not blocked by this one.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return true;
    }

    int rows(const QString& table)
    {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(m_db, ("SELECT count(*) FROM \"" + table + "\"").toUtf8().constData(), -1, &q, nullptr);
        // A prepare or step that fails, for example on a table that is not there, gives -1 instead
        // of a count.
        const int n = q && sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

class ReadTransactionTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Tables(db).create(work("W"), people());
        w.setTable(work("W"));
        w.open();
        addPeople(w, {{"Adamski", 1}, {"Bąk", 2}, {"Cieślak", 3}});
    }

    Cursor w{db, "W"};
};

TEST_F(ReadTransactionTest, ReadsOfAScopeShareOneReadThatEndsWithTheScope)
{
    OtherConnection other(dir.path());
    w.first();
    // With no scope, each statement's read ends with it, so the other connection can write between
    // them.
    EXPECT_TRUE(other.canWrite()) << "without a scope no read stays open between statements";
    {
        const ReadTransaction reading(db);
        w.first();
        w.next();
        EXPECT_FALSE(other.canWrite()) << "the scope's reads hold one read transaction";
        EXPECT_FALSE(db.inTransaction()) << "a shared read is no write transaction";
        {
            const ReadTransaction inner(db);
            w.next();
        }
        EXPECT_FALSE(other.canWrite()) << "an inner scope leaves the outer one's read open";
        // first, next and next land on the third member, Cieślak. This shows the inner scope's
        // read moved on the same cursor.
        EXPECT_EQ(w.field("Nazwisko").asString(), "Cieślak");
    }
    EXPECT_TRUE(other.canWrite()) << "the read ends with the outermost scope";
}

TEST_F(ReadTransactionTest, AWriteInsideAScopeIsCommittedAtOnceAndSeenByTheNextRead)
{
    OtherConnection other(dir.path());
    const ReadTransaction reading(db);
    w.first();
    {
        Transaction tx(db);
        addPeople(w, {{"Dudek", 4}});
        tx.commit();
    }
    // The write transaction commits on its own, even inside a read scope, so the other connection
    // counts four rows at once.
    EXPECT_EQ(other.rows("W"), 4) << "committed while the scope is still open";
    addPeople(w, {{"Ełk", 5}}); // stored by the cursor on its own
    EXPECT_EQ(other.rows("W"), 5);
    w.refresh();
    EXPECT_EQ(column(w, "Nazwisko"), (QStringList{"Adamski", "Bąk", "Cieślak", "Dudek", "Ełk"}));
    // Refreshing read again inside the still-open scope, which began a new shared read that blocks
    // the writer.
    EXPECT_FALSE(other.canWrite()) << "reading again began a new shared read";
}

TEST_F(ReadTransactionTest, InsideAWriteTransactionTheScopeChangesNothing)
{
    OtherConnection other(dir.path());
    {
        Transaction tx(db);
        addPeople(w, {{"Dudek", 4}});
        {
            const ReadTransaction reading(db);
            w.first();
            w.next();
        }
        EXPECT_TRUE(db.inTransaction()) << "the write transaction is still open";
        // leaving without commit rolls the row back
    }
    // The write transaction ended without commit, so Dudek was rolled back and the other
    // connection still counts the three rows from SetUp.
    EXPECT_EQ(other.rows("W"), 3);
}

TEST_F(ReadTransactionTest, AStatementStillReadingSurvivesAWriteThatEndsTheSharedRead)
{
    OtherConnection other(dir.path());
    const ReadTransaction reading(db);
    Statement q = db.prepare("SELECT Nr FROM \"W\" ORDER BY Nr");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.int64(0), 1);
    // The insert runs while q is halfway through its rows. The check below shows it is committed
    // at once and that q still carries on from Nr 2.
    db.exec("INSERT INTO \"W\" (Nazwisko, Nr) VALUES ('Dudek', 4)");
    EXPECT_EQ(other.rows("W"), 4) << "the insert is committed, not held in the shared read";
    QList<qint64> rest;
    while (q.step())
        rest << q.int64(0);
    EXPECT_GE(rest.size(), 2);
    EXPECT_EQ(rest.first(), 2);
}

} // namespace
