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
    EXPECT_FALSE(tables.exists(work("CZLONKOWIE")));
    tables.drop(fund("czlonkowie"));
    EXPECT_FALSE(tables.exists(fund("CZLONKOWIE")));
}

TEST_F(StoreTest, AskingAboutAFolderWithoutDatabaseCreatesNothing)
{
    QDir(dir.path()).mkdir("Kas2");
    Tables tables(db);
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
    tables.copy(fund("P"), work("SKOP_P"), Tables::Indexes::LeftOut);

    TableStructure fieldsOnly = people();
    fieldsOnly.indexes.clear();
    EXPECT_EQ(tables.structure(work("SKOP_P")), fieldsOnly);
    const auto content = [&](const TableRef& t) {
        QList<QVariantList> rows;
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

// An index given up keeps its place in the structure, so the later ones keep their names; an older
// database loses it when brought up to date, and a new table never gets it.
TEST_F(StoreTest, ARetiredIndexIsDroppedFromAnOlderTableAndTheOthersKeepTheirNames)
{
    const QList<FieldDef> fields{{"Id", FieldType::AutoInc, 0}, {"Member", FieldType::Integer, 0},
                                 {"Amount", FieldType::Money, 0}, {"Day", FieldType::Date, 0}};
    const TableStructure older{fields, {{{"Member"}, false, {}}, {{"Member", "Amount"}, false, {}}, {{"Day"}, false, {}}}};
    const TableStructure newer{fields, {IndexDef{}, {{"Member", "Amount"}, false, {}}, {{"Day"}, false, {}}}};
    const auto indexes = [&](const TableRef& t) {
        QStringList found;
        Statement q = db.prepare("SELECT name, sql FROM " + db.schemaFor(t.folder) +
                                 ".sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name");
        q.bindText(1, t.name);
        while (q.step())
            found << q.text(0) + ": " + q.text(1).section(" ON ", 1);
        return found;
    };
    Tables tables(db);
    tables.create(fund("OLD"), older);
    Cursor c(db, "OLD");
    c.setTable(fund("OLD"));
    c.open();
    c.append();
    c.setValue("Member", 7);
    c.setValue("Amount", 12.5);
    c.post();
    c.close();

    EXPECT_TRUE(tables.lacksAnyOf(fund("OLD"), newer));
    EXPECT_TRUE(tables.addMissingIndexes(fund("OLD"), newer));
    const QStringList kept{"old__ix2: \"OLD\" (\"Member\", \"Amount\")", "old__ix3: \"OLD\" (\"Day\")"};
    EXPECT_EQ(indexes(fund("OLD")), kept);
    EXPECT_FALSE(tables.lacksAnyOf(fund("OLD"), newer));
    EXPECT_FALSE(tables.addMissingIndexes(fund("OLD"), newer)); // nothing more to do, nothing written
    EXPECT_EQ(tables.rowCount(fund("OLD")), 1);

    tables.create(fund("NEW"), newer);
    EXPECT_EQ(indexes(fund("NEW")), (QStringList{"new__ix2: \"NEW\" (\"Member\", \"Amount\")",
                                                 "new__ix3: \"NEW\" (\"Day\")"}));
    EXPECT_FALSE(tables.lacksAnyOf(fund("NEW"), newer));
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
    addPeople(w, {{"Stary", 1}});
    {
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
        Transaction inner(db);
        addPeople(f, {{"B", 2}});
    }
    outer.commit();
    f.refresh();
    EXPECT_EQ(column(f, "Nazwisko"), QStringList{"A"});
}
