// What the engine does with files that are not ours, with failures of the disk, and how little it
// reads to open a large table.
#include "StoreFixture.h"

#include "store/StoreErrorText.h"
#include "store/Transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <sqlite3.h>

using namespace store;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Makes a database file as another program would: a table of its own and the given mark.
void makeForeignDatabase(const QString& path, int applicationId)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    const QByteArray sql = QString("CREATE TABLE obcy(x); INSERT INTO obcy VALUES (1); PRAGMA application_id = %1;")
                               .arg(applicationId)
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

TEST(DatabaseMarks, NewDatabasesAreMarkedAndForeignOnesRefusedUntouched)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Kas1");
    {
        Database db;
        db.open(dir.path());
        EXPECT_EQ(db.applicationId("main"), Database::WorkingDirectoryMark);
        const QString schema = db.schemaFor(dir.filePath("Kas1"));
        EXPECT_EQ(db.applicationId(schema), Database::FolderMark);
    }

    struct Case {
        const char* name;
        int mark;              // of the foreign file
        bool asWorkingFolder;  // the file is the working directory's (else a fund folder's)
        const char* refusal;   // part of the message
    };
    const Case cases[] = {
        {"another program's database as the working directory", 0, true, "nie jest bazą danych tego programu"},
        {"another program's mark", 0x12345678, true, "nie jest bazą danych tego programu"},
        {"a fund's database as the working directory", Database::FolderMark, true, "jest bazą danych kasy"},
        {"another program's database in a fund folder", 0, false, "nie jest bazą danych tego programu"},
        {"the working directory's database in a fund folder", Database::WorkingDirectoryMark, false,
         "katalogu roboczego"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        QDir(work.path()).mkdir("Kas2");
        const QString path = c.asWorkingFolder ? Database::databasePath(work.path())
                                               : Database::databasePath(work.filePath("Kas2"));
        makeForeignDatabase(path, c.mark);
        const QByteArray before = fileHash(path);
        Database db;
        try {
            db.open(work.path());
            db.schemaFor(work.filePath("Kas2"));
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
        }
        EXPECT_EQ(fileHash(path), before) << "the file is left as it was";
    }
}

// Storage errors reach the clerk as a Polish sentence naming the fund's file, with the engine's
// own text after it.
TEST_F(StoreTest, DiskFullIsToldInPolishWithTheFundAndNothingOfTheTransactionStays)
{
    Tables tables(db);
    tables.create(fund("F"), people());
    Cursor f(db, "F");
    f.setTable(fund("F"));
    f.open();
    const QString schema = db.schemaFor(fundFolder());
    Statement pages = db.prepare(QString("PRAGMA %1.page_count").arg(schema));
    pages.step();
    db.exec(QString("PRAGMA %1.max_page_count = %2").arg(schema).arg(pages.int64(0) + 2));

    QString shown;
    bool rolledBackTold = false;
    try {
        Transaction tx(db);
        try {
            for (int i = 1; i < 2000; ++i) {
                f.append();
                f.setValue("Nazwisko", QString(20, QChar('x')));
                f.setValue("Nr", i);
                f.post();
            }
        } catch (const StoreError& e) {
            shown = describeStoreError(e);
            f.cancel();
        }
        // The engine rolled the whole transaction back: committing says so, not "no transaction".
        try {
            tx.commit();
        } catch (const StoreError& e) {
            rolledBackTold = e.code() == Transaction::RolledBackCode;
            EXPECT_TRUE(e.message().contains(QStringLiteral("nic z niej nie zapisano"))) << e.message().toStdString();
        }
    } catch (const StoreError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Brak miejsca na dysku"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("kasa Kas1"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("database or disk is full"))) << shown.toStdString();
    EXPECT_TRUE(rolledBackTold);
    EXPECT_EQ(tables.rowCount(fund("F")), 0);
}

TEST_F(StoreTest, CommonStorageErrorsGetTheirOwnSentence)
{
    Tables(db).create(work("W"), people());
    struct Case {
        int code;
        const char* sentence;
    };
    const Case cases[] = {
        {SQLITE_FULL, "Brak miejsca na dysku"},
        {SQLITE_READONLY, "tylko do odczytu"},
        {SQLITE_CORRUPT, "uszkodzony"},
        {SQLITE_NOTADB, "uszkodzony"},
        {SQLITE_BUSY, "zablokowany przez inny program"},
        {SQLITE_LOCKED, "zablokowany przez inny program"},
        {SQLITE_IOERR_WRITE, "Błąd odczytu lub zapisu"},
    };
    for (const Case& c : cases) {
        StoreError e(c.code, QStringLiteral("engine text"), QStringLiteral("INSERT INTO main.\"W\" ..."));
        e.setFile(Database::databasePath(dir.path()));
        const QString text = describeStoreError(e);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.sentence)));
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Database::databasePath(dir.path()))));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nengine text")));
    }
    // A real one: a read-only connection refuses a write, and the file is named.
    db.exec("PRAGMA query_only = 1");
    Cursor w(db, "W");
    w.setTable(work("W"));
    w.open();
    w.append();
    w.setValue("Nr", 1);
    try {
        w.post();
        ADD_FAILURE() << "stored";
    } catch (const StoreError& e) {
        const QString text = describeStoreError(e);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Plik danych jest tylko do odczytu"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Database::databasePath(dir.path())))) << text.toStdString();
    }
    w.cancel();
    db.exec("PRAGMA query_only = 0");
}

int countRows(unsigned, void* counter, void*, void*)
{
    ++*static_cast<int*>(counter);
    return 0;
}

// Opening a cursor over a large table reads its first row, not the list of all rows; the list is
// read when something needs it, and then holds what the table holds.
TEST_F(StoreTest, OpeningALargeTableReadsOnlyItsFirstRow)
{
    Tables(db).create(fund("F"), people());
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO " + Tables(db).qualified(fund("F")) + " (Nazwisko, Nr) SELECT 'N' || (10000 + i), i FROM n");
    Cursor f(db, "F");
    f.setTable(fund("F"));
    f.setIndexFieldNames("Nazwisko");
    int rows = 0;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_ROW, countRows, &rows);
    f.open();
    f.refresh();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    EXPECT_LT(rows, 100) << "rows read to open";
    EXPECT_EQ(f.field("Nazwisko").asString(), "N10001");
    EXPECT_FALSE(f.isEmpty());

    // A row stored before the first behind the cursor's back: walking finds every row once, in order.
    db.exec("INSERT INTO " + Tables(db).qualified(fund("F")) + " (Nazwisko, Nr) VALUES ('A', 9001)");
    EXPECT_EQ(f.recordCount(), 5001);
    EXPECT_EQ(f.field("Nazwisko").asString(), "N10001") << "still on the row it showed";
    f.next();
    EXPECT_EQ(f.field("Nazwisko").asString(), "N10002");
    f.first();
    EXPECT_EQ(f.field("Nazwisko").asString(), "A");

    // A filtered cursor reads up to the first row its filter lets through.
    Cursor h(db, "H");
    h.setTable(fund("F"));
    h.setIndexFieldNames("Nazwisko");
    h.setFilter([](Cursor& c) { return c.field("Nr").asInt() > 10 && c.field("Nr").asInt() < 9000; });
    h.setFiltered(true);
    rows = 0;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_ROW, countRows, &rows);
    h.open();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    EXPECT_LT(rows, 100) << "rows read to open with a filter";
    EXPECT_EQ(h.field("Nr").asInt(), 11);
    EXPECT_EQ(h.recordCount(), 4990);

    // Storing on a cursor that has not read its rows yet lists the new row once.
    Cursor g(db, "G");
    g.setTable(fund("F"));
    g.setIndexFieldNames("Nazwisko");
    g.open();
    addPeople(g, {{"B", 9002}});
    EXPECT_EQ(g.recordCount(), 5002);
    EXPECT_EQ(column(g, "Nazwisko").mid(0, 3), (QStringList{"A", "B", "N10001"}));
}

} // namespace
