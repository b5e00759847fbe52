/*
 * Tests store::Cursor over a people table in a fund database. It covers moving with bof and eof,
 * bookmarks, Polish case-insensitive ordering, exact and nearest key search, locate with its
 * options, filters, the insert, edit, post and cancel states with their event hooks, field text
 * hooks, and post-error handling. Each test sets index fields, conditions or hooks on the cursor
 * before open() or refresh() and then checks the rows the cursor shows.
 */
#include "StoreFixture.h"

using namespace store;

namespace {

// The member c is built on the fixture's database. SetUp only creates the table and attaches c to
// it, and each test opens c itself.
class CursorTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Tables(db).create(fund("P"), people());
        c.setTable(fund("P"));
    }
    Cursor c{db, "TPeople"};
};

} // namespace

TEST_F(CursorTest, WalksForwardAndBackWithEofAndBof)
{
    c.open();
    // An empty table opens with isEmpty and eof both true.
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.eof());
    addPeople(c, {{"A", 1}, {"B", 2}, {"C", 3}});
    EXPECT_EQ(c.recordCount(), 3);
    c.first();
    EXPECT_TRUE(c.bof());
    EXPECT_FALSE(c.eof());
    c.next();
    c.next();
    EXPECT_EQ(c.field("Nazwisko").asString(), "C");
    EXPECT_FALSE(c.eof());
    // Moving past the last row sets eof but leaves the cursor on C.
    c.next();
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.field("Nazwisko").asString(), "C");
    c.prior();
    EXPECT_EQ(c.field("Nazwisko").asString(), "B");
    // From B at recNo 1, only one step back is possible, so moveBy returns -1, the distance
    // actually moved, and bof is set.
    EXPECT_EQ(c.moveBy(-5), -1);
    EXPECT_TRUE(c.bof());
    c.last();
    // recNo counts from zero, so the last of three rows is 2.
    EXPECT_EQ(c.recNo(), 2);
}

TEST_F(CursorTest, BookmarksReturnToTheRowWhereverItMoved)
{
    c.setIndexFieldNames("Nazwisko");
    c.open();
    addPeople(c, {{"Kowalski", 1}, {"Nowak", 2}});
    c.findKey({"Nowak"});
    const auto mark = c.bookmark();
    // Adamski and Bąk sort before Nowak and push it from recNo 1 to 3, yet the bookmark still
    // finds it.
    addPeople(c, {{"Adamski", 3}, {"Bąk", 4}});
    EXPECT_TRUE(c.gotoBookmark(mark));
    EXPECT_EQ(c.field("Nazwisko").asString(), "Nowak");
    EXPECT_EQ(c.recNo(), 3);
    // Removes Nowak, the row the cursor is on, which makes its bookmark invalid.
    c.remove();
    EXPECT_FALSE(c.bookmarkValid(mark));
    EXPECT_FALSE(c.gotoBookmark(mark));
}

TEST_F(CursorTest, OrdersByPolishAlphabetWithoutRegardToCase)
{
    c.setIndexFieldNames("Nazwisko;Imie");
    c.open();
    addPeople(c, {{"Żak", 1}, {"Zając", 2}, {"Źrebiec", 3}, {"Łukasik", 4}, {"Lis", 5}, {"Ścibor", 6},
                  {"Sowa", 7}, {"Ćwik", 8}, {"Cieślak", 9}, {"adamski", 10}, {"Ąbek", 11}, {"Ołów", 12},
                  {"Ósmy", 13}});
    // Each Polish letter sorts right after its base letter, with Ź before Ż, and lowercase
    // "adamski" sorts as if it were capitalised.
    EXPECT_EQ(column(c, "Nazwisko"), (QStringList{"adamski", "Ąbek", "Cieślak", "Ćwik", "Lis", "Łukasik", "Ołów",
                                                  "Ósmy", "Sowa", "Ścibor", "Zając", "Źrebiec", "Żak"}));
}

TEST_F(CursorTest, SearchesByKeyExactlyAndNearest)
{
    c.setIndexFieldNames("Nazwisko");
    c.open();
    addPeople(c, {{"Lis", 1}, {"Łukasik", 2}, {"Nowak", 3}, {"Kowalski", 4}});

    struct Case { QString typed; QString nearest; };
    // findNearest stops on the first row not below the typed text, ignoring case. "Kowalskiz"
    // lands on Lis and "a" on the first row. "Zzz", beyond every row, stays on the last, Nowak.
    // "lu" lands on Łukasik, because L sorts before Ł.
    const Case cases[] = {{"Ł", "Łukasik"}, {"ko", "Kowalski"}, {"Kowalskiz", "Lis"}, {"a", "Kowalski"},
                          {"Zzz", "Nowak"}, {"lu", "Łukasik"}};
    for (const Case& k : cases) {
        c.findNearest({k.typed});
        EXPECT_EQ(c.field("Nazwisko").asString(), k.nearest) << k.typed.toStdString();
    }
    // findKey matches the whole value ignoring case, so a prefix such as "Nowa" fails.
    EXPECT_TRUE(c.findKey({"nowak"}));
    EXPECT_EQ(c.field("Nr").asInt(), 3);
    EXPECT_FALSE(c.findKey({"Nowa"}));
    EXPECT_EQ(c.field("Nr").asInt(), 3) << "a failed search does not move";
}

TEST_F(CursorTest, LocatesWithCaseAndPartialOptions)
{
    c.setIndexFieldNames("Nr");
    c.open();
    addPeople(c, {{"Żółtowski", 1}, {"Nowak", 2}, {"żółw", 3}});
    // Plain locate is case sensitive. The first option makes it case-insensitive, and the second
    // lets the value match a prefix.
    EXPECT_FALSE(c.locate("Nazwisko", {"żółtowski"}));
    EXPECT_TRUE(c.locate("Nazwisko", {"żółtowski"}, {true, false}));
    EXPECT_EQ(c.field("Nr").asInt(), 1);
    // ŻÓŁW finds only żółw, because without the prefix option Żółtowski does not match.
    EXPECT_TRUE(c.locate("Nazwisko", {"ŻÓŁW"}, {true, false}));
    EXPECT_EQ(c.field("Nr").asInt(), 3);
    EXPECT_TRUE(c.locate("Nazwisko;Nr", {"Now", 2}, {false, true}));
    EXPECT_EQ(c.field("Nazwisko").asString(), "Nowak");
}

TEST_F(CursorTest, LocatesExactValuesOnlyAmongTheRowsItShows)
{
    c.setIndexFieldNames("Nr");
    c.open();
    addPeople(c, {{"Adamski", 1}, {"Bąk", 2}, {"Adamski", 3}});
    c.append();
    c.setValue("Nr", 4); // no surname
    c.post();
    // The condition Nr >= 2 leaves Bąk, the second Adamski and the row without a surname. locate
    // sees only these rows, so Nr 1 is not found, and a null value finds the row with no surname.
    c.setCondition("\"Nr\" >= ?", {2});
    c.refresh();
    struct Case {
        QString fields;
        QVariantList values;
        int found; // Nr of the row found, 0 for none
    };
    const Case cases[] = {{"Nazwisko", {"Adamski"}, 3},     {"Nr", {1}, 0},          {"Nr", {2}, 2},
                          {"Nazwisko", {QVariant()}, 4},    {"Nazwisko;Nr", {"Adamski", 3}, 3},
                          {"Nazwisko;Nr", {"Adamski", 2}, 0}, {"Nazwisko", {"adamski"}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields.toStdString() + " " + QVariant(k.values).toString().toStdString());
        c.first();
        EXPECT_EQ(c.locate(k.fields, k.values), k.found != 0);
        if (k.found != 0) {
            EXPECT_EQ(c.field("Nr").asInt(), k.found);
        }
    }
}

TEST_F(CursorTest, FilterHidesAndShowsRows)
{
    // The same filter asked row by row, and given with its SQL form as well: the rows are the same,
    // and with the SQL form the engine picks them without asking the filter.
    for (const QString& sql : {QString(), QStringLiteral("\"Nr\" % 2 = 0")}) {
        SCOPED_TRACE(sql.isEmpty() ? "row by row" : "in SQL");
        // The table is recreated so that both passes start from the same four rows.
        Tables(db).drop(fund("P"));
        Tables(db).create(fund("P"), people());
        Cursor f{db, "TFiltered"};
        f.setTable(fund("P"));
        f.setIndexFieldNames("Nr");
        f.open();
        addPeople(f, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
        int asked = 0;
        f.setFilter(
            [&asked](Cursor& cur) {
                ++asked;
                return cur.field("Nr").asInt() % 2 == 0;
            },
            sql);
        f.setFiltered(true);
        EXPECT_EQ(column(f, "Nazwisko"), (QStringList{"B", "D"}));
        // A row posted that the filter rejects does not appear.
        addPeople(f, {{"E", 5}, {"F", 6}});
        EXPECT_EQ(column(f, "Nazwisko"), (QStringList{"B", "D", "F"}));
        EXPECT_FALSE(f.locate("Nazwisko", {"C"}));
        EXPECT_TRUE(f.locate("Nazwisko", {"D"}));
        if (!sql.isEmpty()) {
            // With the SQL form, the engine selects the rows and the predicate is never called.
            EXPECT_EQ(asked, 0);
        }
        f.setFiltered(false);
        EXPECT_EQ(f.recordCount(), 6);
        f.close();
    }
}

TEST_F(CursorTest, EditedRowMovesToItsPlaceInTheOrder)
{
    c.setIndexFieldNames("Nazwisko");
    c.open();
    addPeople(c, {{"Adamski", 1}, {"Kowalski", 2}, {"Nowak", 3}});
    c.first();
    // Renaming the first row to Zieliński moves it to the end of the surname order. The cursor
    // follows it to recNo 2.
    c.edit();
    c.setValue("Nazwisko", "Zieliński");
    c.post();
    EXPECT_EQ(c.field("Nazwisko").asString(), "Zieliński");
    EXPECT_EQ(c.recNo(), 2);
    EXPECT_EQ(column(c, "Nazwisko"), (QStringList{"Kowalski", "Nowak", "Zieliński"}));
}

TEST_F(CursorTest, RefusedPostKeepsTheTypedValues)
{
    // A RuleError from beforePost refuses the post. The cursor stays in Insert with the typed Nr
    // kept, so the user can complete the row.
    c.beforePost = [](Cursor& cur) {
        if (cur.field("Nazwisko").asString().isEmpty())
            throw RuleError("Nazwisko musi być wypełnione !!!");
    };
    c.open();
    c.append();
    c.setValue("Nr", 7);
    EXPECT_THROW(c.post(), RuleError);
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    EXPECT_EQ(c.field("Nr").asInt(), 7);
    c.setValue("Nazwisko", "Nowak");
    c.post();
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    EXPECT_EQ(c.recordCount(), 1);
}

TEST_F(CursorTest, UniqueKeyRefusalReachesThePostErrorHandler)
{
    c.open();
    addPeople(c, {{"Nowak", 5}});
    // Without a handler the store error comes out and the insert stays open.
    c.append();
    c.setValue("Nazwisko", "Kowalski");
    c.setValue("Nr", 5);
    // The store's unique key on Nr rejects a second row with Nr 5.
    try {
        c.post();
        FAIL() << "the store accepted a second Nr 5";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    EXPECT_EQ(c.field("Nazwisko").asString(), "Kowalski");

    // A handler that cancels the insert and abandons the post silently.
    int calls = 0;
    // The handler cancels the insert and returns Abort. post() then throws Abort, and the cursor
    // is back in Browse with one row.
    c.onPostError = [&](Cursor& cur, const StoreError& e) {
        ++calls;
        EXPECT_TRUE(e.isUniqueViolation());
        cur.cancel();
        return Cursor::PostErrorAction::Abort;
    };
    EXPECT_THROW(c.post(), Abort);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    EXPECT_EQ(c.recordCount(), 1);
    // Rows without an employee number are outside the unique key.
    addPeople(c, {{"Bez numeru", 0}, {"Też bez", 0}});
    EXPECT_EQ(c.recordCount(), 3);
}

TEST_F(CursorTest, EventsRunInOrderAndRefusalsStopTheOperation)
{
    QStringList log;
    // note builds a hook that appends its name to the log, which is captured by reference.
    const auto note = [&](const char* what) { return [&log, what](Cursor&) { log << what; }; };
    c.beforeInsert = note("beforeInsert");
    // onNewRecord fills in a default amount. The isModified check below shows that such defaults
    // do not count as a change.
    c.onNewRecord = [&](Cursor& cur) { log << "onNewRecord"; cur.setValue("Kwota", 10.0); };
    c.afterInsert = note("afterInsert");
    c.beforePost = note("beforePost");
    c.afterPost = note("afterPost");
    c.beforeEdit = note("beforeEdit");
    c.afterEdit = note("afterEdit");
    c.beforeCancel = note("beforeCancel");
    c.afterCancel = note("afterCancel");
    c.afterDelete = note("afterDelete");
    c.open();
    c.append();
    EXPECT_DOUBLE_EQ(c.field("Kwota").asFloat(), 10.0);
    EXPECT_FALSE(c.isModified()) << "defaults of a new row are no change by the user";
    c.setValue("Nazwisko", "A");
    c.post();
    c.edit();
    c.setValue("Nazwisko", "B");
    c.cancel();
    EXPECT_EQ(c.field("Nazwisko").asString(), "A");
    // A throwing beforeDelete stops remove(), so the row stays and afterDelete is not logged for
    // that attempt.
    c.beforeDelete = [](Cursor&) { throw RuleError("Nie wolno kasować !!!"); };
    EXPECT_THROW(c.remove(), RuleError);
    EXPECT_EQ(c.recordCount(), 1);
    c.beforeDelete = nullptr;
    c.remove();
    // afterDelete appears only once, from the second, allowed remove().
    EXPECT_EQ(log, (QStringList{"beforeInsert", "onNewRecord", "afterInsert", "beforePost", "afterPost", "beforeEdit",
                                "afterEdit", "beforeCancel", "afterCancel", "afterDelete"}));
    EXPECT_TRUE(c.isEmpty());
}

TEST_F(CursorTest, MovingAwayPostsAPendingEditAndDeletingAnEmptyTableIsRefused)
{
    c.setIndexFieldNames("Nr");
    c.open();
    // remove() on an empty table throws StoreError.
    EXPECT_THROW(c.remove(), StoreError);
    addPeople(c, {{"A", 1}, {"B", 2}});
    c.first();
    c.edit();
    c.setValue("Imie", "Jan");
    // Moving to another row posts the pending edit, so the cursor is in Browse and "Jan" is
    // stored.
    c.next();
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    c.first();
    EXPECT_EQ(c.field("Imie").asString(), "Jan");
    // Editing an empty view starts a new row.
    c.setCondition("\"Nr\" > 100");
    c.edit();
    EXPECT_EQ(c.state(), Cursor::State::Insert);
    c.cancel();
}

TEST_F(CursorTest, FieldHooksShapeTypedAndShownText)
{
    // A text that fails to parse clears the field and is refused with a message specific to this
    // field. That is why Data is null after the bad date.
    c.hooks("Data").onSetText = [](Field& f, const QString& text) {
        QVariant v;
        try {
            v = Field::parseText(FieldType::Date, text);
        } catch (const RuleError&) {
            f.clear();
            throw RuleError("Data  operacji musi być dobrze określona !!!");
        }
        f.setValue(v);
    };
    // The display flag chooses between "nr 12" for showing and the bare number for editing.
    c.hooks("Nr").onGetText = [](const Field& f, bool display) {
        return display ? QString("nr %1").arg(f.asInt()) : QString::number(f.asInt());
    };
    // onValidate runs when a value is set. A negative amount is refused, and the field keeps its
    // previous 5.5.
    c.hooks("Kwota").onValidate = [](Field& f) {
        if (f.asFloat() < 0)
            throw RuleError("Kwota ujemna !!!");
    };
    c.open();
    c.append();
    c.field("Data").setText("2003-05-31");
    EXPECT_EQ(c.field("Data").asDate(), QDate(2003, 5, 31));
    EXPECT_THROW(c.field("Data").setText("2003-02-30"), RuleError);
    EXPECT_TRUE(c.field("Data").isNull());
    c.setValue("Nr", 12);
    EXPECT_EQ(c.field("Nr").displayText(), "nr 12");
    c.setValue("Kwota", 5.5);
    EXPECT_THROW(c.setValue("Kwota", -1.0), RuleError);
    EXPECT_DOUBLE_EQ(c.field("Kwota").asFloat(), 5.5);
    // Text with a space as thousands separator and a comma as decimal point is parsed. It is shown
    // back with two decimals and zł.
    c.field("Kwota").setText("1 234,5");
    EXPECT_EQ(c.field("Kwota").displayText(), "1 234,50 zł");
    // Text that is not a number is refused for the integer field Nr.
    EXPECT_THROW(c.field("Nr").setText("12a"), RuleError);
}

TEST_F(CursorTest, RowsReadDuringAnInsertAreTheStoredOnes)
{
    c.setIndexFieldNames("Nr");
    c.open();
    addPeople(c, {{"A", 1}, {"B", 2}, {"C", 3}});
    c.setRecNo(1);
    // Inserts a new row at recNo 1, where B stood.
    c.insert();
    // recordsAt reads stored rows: position 1 still gives B with its nonzero rowid, not the
    // pending insert.
    const QVector<Record> rows = c.recordsAt(1, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NE(rows[0].rowid, 0);
    EXPECT_EQ(rows[0].values[c.fieldIndex("Nazwisko")].toString(), "B");
    c.setValue("Nazwisko", "D");
    c.setValue("Nr", 4);
    c.setRecNo(c.recNo()); // staying put still ends the insert
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    EXPECT_EQ(c.recordCount(), 4);
}
