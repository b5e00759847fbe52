/*
 * Tests table handling through Tables: creating tables of every field type, reading their
 * structure back, copying with and without indexes, names that match regardless of letter case,
 * and folders that have no database. It also tests how stored text is cut to its field's width and
 * how whole and nested transactions roll back across the working and fund databases. Each test
 * builds its own tables in the StoreTest folders and reads the results back through Tables, a
 * Cursor or raw SQL.
 */
#include "StoreFixture.h"

#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFile>

using namespace store;

TEST_F(StoreTest, StructureReadBackMatchesWhatWasCreated)
{
    const TableStructure all{{{"Id", FieldType::AutoInc, 0},
                              {"I", FieldType::Integer, 0},
                              {"S", FieldType::Smallint, 0},
                              {"T", FieldType::String, 40},
                              {"M", FieldType::Money, 0},
                              {"F", FieldType::Float, 0},
                              {"D", FieldType::Date, 0},
                              {"B", FieldType::Boolean, 0},
                              {"O", FieldType::Memo, 0}},
                             {{{"T", "D"}, false, {}}, {{"I"}, true, "\"I\" > 0"}}};
    Tables tables(db);
    tables.create(fund("ALLTYPES"), all);
    // The table is asked for in lower case, which still finds the one created as ALLTYPES.
    EXPECT_EQ(tables.structure(fund("alltypes")), all);

    tables.createLike(fund("COPYOF"), fund("ALLTYPES"));
    EXPECT_EQ(tables.structure(fund("COPYOF")), all);
}

TEST_F(StoreTest, TableNamesCompareWithoutLetterCase)
{
    Tables tables(db);
    tables.create(fund("CZLONKOWIE"), people());
    EXPECT_TRUE(tables.exists(fund("czlonkowie")));
    EXPECT_TRUE(tables.exists(fund("Czlonkowie")));
    // The same name in the working folder is another table and does not exist.
    EXPECT_FALSE(tables.exists(work("CZLONKOWIE")));
    tables.drop(fund("czlonkowie"));
    EXPECT_FALSE(tables.exists(fund("CZLONKOWIE")));
}

TEST_F(StoreTest, AskingAboutAFolderWithoutDatabaseCreatesNothing)
{
    QDir(dir.path()).mkdir("Kas2");
    Tables tables(db);
    // Asking about a folder that has no database must not make one, so both the check and the list
    // of names come back empty without a file being created.
    EXPECT_FALSE(tables.exists({dir.filePath("Kas2"), "CZLONKOWIE"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("Kas2/dane.sqlite")));
    EXPECT_TRUE(tables.names(dir.filePath("Kas2")).isEmpty());
}

TEST_F(StoreTest, CopyTakesStructureAndRows)
{
    Tables tables(db);
    tables.create(fund("P"), people());
    Cursor c(db, "P");
    c.setTable(fund("P"));
    c.open();
    addPeople(c, {{"Nowak", 1}, {"Lis", 2}});
    tables.copy(fund("P"), work("SKOP_P"));
    EXPECT_EQ(tables.structure(work("SKOP_P")), people());
    EXPECT_EQ(tables.rowCount(work("SKOP_P")), 2);
}

TEST_F(StoreTest, CopyWithoutIndexesKeepsFieldsAndRows)
{
    Tables tables(db);
    tables.create(fund("P"), people());
    ASSERT_FALSE(people().indexes.isEmpty());
    Cursor c(db, "P");
    c.setTable(fund("P"));
    c.open();
    addPeople(c, {{"Nowak", 1}, {"Lis", 2}, {"Ćwik", 3}});
    // LeftOut copies only fields and rows, so the expected structure is people() with its indexes
    // removed.
    tables.copy(fund("P"), work("SKOP_P"), Tables::Indexes::LeftOut);

    TableStructure fieldsOnly = people();
    fieldsOnly.indexes.clear();
    EXPECT_EQ(tables.structure(work("SKOP_P")), fieldsOnly);
    const auto content = [&](const TableRef& t) {
        QList<QVariantList> rows;
        // Reads the rows in rowid order, so the two tables are compared row by row in the order
        // the rows were stored.
        Statement q = db.prepare("SELECT * FROM " + tables.qualified(t) + " ORDER BY rowid");
        while (q.step()) {
            QVariantList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    };
    EXPECT_EQ(content(work("SKOP_P")).size(), 3);
    EXPECT_EQ(content(work("SKOP_P")), content(fund("P")));
}

TEST_F(StoreTest, TextLongerThanItsFieldIsCutOnWrite)
{
    Tables(db).create(fund("P"), people());
    Cursor c(db, "P");
    c.setTable(fund("P"));
    c.open();
    c.append();
    c.setValue("Imie", "Bartłomiejek-Józef");
    c.post();
    // The value is cut to the field's width in characters: "Bartłomiejek-Józef" keeps its first
    // ten, "Bartłomiej", even though ł takes two bytes in UTF-8.
    EXPECT_EQ(c.field("Imie").asString(), "Bartłomiej");
}

TEST_F(StoreTest, RolledBackTransactionLeavesBothFilesUnchanged)
{
    Tables tables(db);
    tables.create(work("W"), people());
    tables.create(fund("F"), people());
    Cursor w(db, "W"), f(db, "F");
    w.setTable(work("W"));
    f.setTable(fund("F"));
    w.open();
    f.open();
    // Stored before any transaction, so it must outlast the rollback below.
    addPeople(w, {{"Stary", 1}});
    {
        // One transaction spans both the working and the fund database. Leaving it without commit
        // must undo the rows in both files.
        Transaction tx(db);
        addPeople(w, {{"Nowy", 2}});
        addPeople(f, {{"Nowy", 2}});
        // leaving the scope without commit rolls back
    }
    {
        Transaction tx(db);
        addPeople(f, {{"Zatwierdzony", 3}});
        tx.commit();
    }
    // A second connection sees what the files hold.
    Database other;
    // A separate connection reads the files themselves. W keeps only Stary, and F keeps only the
    // committed row.
    other.open(dir.path());
    EXPECT_EQ(Tables(other).rowCount(work("W")), 1);
    EXPECT_EQ(Tables(other).rowCount(fund("F")), 1);
}

TEST_F(StoreTest, NestedTransactionRollsBackOnlyItsOwnPart)
{
    Tables(db).create(fund("F"), people());
    Cursor f(db, "F");
    f.setTable(fund("F"));
    f.open();
    Transaction outer(db);
    addPeople(f, {{"A", 1}});
    {
        // The inner transaction ends without commit and undoes only B. The outer commit then keeps
        // A.
        Transaction inner(db);
        addPeople(f, {{"B", 2}});
    }
    outer.commit();
    f.refresh();
    EXPECT_EQ(column(f, "Nazwisko"), QStringList{"A"});
}
