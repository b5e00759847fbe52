/*
 * Tests a master cursor over fund members and a detail cursor over their payments, linked by the
 * payer's id, along with lookup and calculated fields. SetUp creates three tables: members and
 * payments in the fund folder, operation codes in the working folder. It then binds each cursor,
 * orders members by surname and payments by payer id, and makes payments follow members. Every
 * test opens the cursors it uses. pay appends under whichever member is current, so the master
 * must be positioned before it is called.
 */
#include "StoreFixture.h"

#include <QFile>

#include <functional>

using namespace store;

namespace {

class MasterDetailTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Tables tables(db);
        tables.create(fund("CZLONKOWIE"), people());
        // Payments carry the payer's id, an autoincrement key, an amount and a two-character
        // operation code, with one index on the payer id.
        tables.create(fund("WPLATY"), {{{"IdentyfikatorPracownika", FieldType::Integer, 0},
                                        {"Identyfikator", FieldType::AutoInc, 0},
                                        {"Kwota", FieldType::Money, 0},
                                        {"Operacja", FieldType::String, 2}},
                                       {{{"IdentyfikatorPracownika"}, false, {}}}});
        tables.create(work("OPERACJE"), {{{"Operacja", FieldType::String, 2}, {"OpisOperacji", FieldType::String, 10}}, {}});
        members.setTable(fund("CZLONKOWIE"));
        members.setIndexFieldNames("Nazwisko");
        payments.setTable(fund("WPLATY"));
        payments.setIndexFieldNames("IdentyfikatorPracownika");
        // The detail shows only rows whose IdentyfikatorPracownika equals the master's current Id,
        // and rows appended to it take that id, as the first test checks. members is declared
        // before payments, so it is built first and destroyed last, outliving the detail that
        // points at it.
        payments.setMasterSource(&members, "IdentyfikatorPracownika", "Id");
        operations.setTable(work("OPERACJE"));
    }

    // Stores one payment at once under the current master. The default code "20" is the one the
    // calculated sums below count, while "10" is left out of them.
    void pay(double amount, const QString& operation = "20")
    {
        payments.append();
        payments.setValue("Kwota", amount);
        payments.setValue("Operacja", operation);
        payments.post();
    }

    Cursor members{db, "TCzlonkowie"};
    Cursor payments{db, "TWplaty"};
    Cursor operations{db, "TOperacje"};
};

} // namespace

// Members sort by surname, so Kowalski comes before Nowak. Kowalski gets two payments and Nowak
// one, which lets each count show which master the detail follows.
TEST_F(MasterDetailTest, DetailFollowsItsMasterAndNewRowsBelongToIt)
{
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}, {"Nowak", 2}});
    members.findKey({"Kowalski"});
    pay(10);
    pay(20);
    members.findKey({"Nowak"});
    EXPECT_TRUE(payments.isEmpty());
    pay(5);
    // The new row took Nowak's Id from the master without it being set by hand.
    EXPECT_EQ(payments.field("IdentyfikatorPracownika").asInt(), members.field("Id").asInt());
    members.findKey({"Kowalski"});
    EXPECT_EQ(payments.recordCount(), 2);
    // Moving from Kowalski to the next member, Nowak, makes the detail re-read: 2 rows become 1.
    members.next();
    EXPECT_EQ(payments.recordCount(), 1);

    // A member being added has no rows yet; cancelling brings the old ones back.
    members.append();
    EXPECT_TRUE(payments.isEmpty());
    members.cancel();
    EXPECT_EQ(payments.recordCount(), 1);
}

TEST_F(MasterDetailTest, CalculatedAndLookUpFieldsFollowTheRow)
{
    operations.open();
    for (const auto& [code, text] : {std::pair{"10", "Wpisowe"}, std::pair{"20", "Składka"}}) {
        operations.append();
        operations.setValue("Operacja", code);
        operations.setValue("OpisOperacji", text);
        operations.post();
    }
    // OpisOperacji1 takes the payment's Operacja, finds the row of operations with the same
    // Operacja and shows its OpisOperacji, 12 characters wide.
    payments.addLookupField("OpisOperacji1", FieldType::String, 12, "Operacja", &operations, "Operacja", "OpisOperacji");
    members.addCalculatedField("Wklad", FieldType::Money);
    int calculations = 0;
    // Recomputes Wklad from the table on each call. Only code '20' counts, so the 10 paid with
    // code "10" is left out and the total is 20 + 30 = 50.
    members.onCalcFields = [&](Cursor& c) {
        ++calculations;
        Statement q = db.prepare("SELECT coalesce(sum(Kwota),0) FROM " + Tables(db).qualified(fund("WPLATY")) +
                                 " WHERE IdentyfikatorPracownika = ? AND Operacja = '20'");
        q.bind(1, c.value("Id"));
        q.step();
        c.field("Wklad").setValue(q.real(0));
    };
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}});
    pay(10, "10");
    pay(20);
    pay(30);
    payments.first();
    EXPECT_EQ(payments.field("OpisOperacji1").asString(), "Wpisowe");
    payments.next();
    EXPECT_EQ(payments.field("OpisOperacji1").asString(), "Składka");
    // Wklad was computed when Kowalski was stored, before any payment, so the cursor has to
    // re-read the row to see 50.
    members.refresh();
    members.first();
    EXPECT_DOUBLE_EQ(members.field("Wklad").asFloat(), 50.0);
    // The counter only shows that the handler ran, not how often.
    EXPECT_GT(calculations, 0);
    // Setting a stored field is refused outside edit; calculated fields cannot be set by hand there either.
    EXPECT_THROW(members.setValue("Nazwisko", "X"), StoreError);
}

TEST_F(MasterDetailTest, RowsForGridsCarryTheirOwnCalculatedValues)
{
    members.addCalculatedField("Opis", FieldType::String, 30);
    members.onCalcFields = [](Cursor& c) {
        c.field("Opis").setValue(c.field("Nazwisko").asString() + " #" + c.field("Nr").asString());
    };
    members.open();
    addPeople(members, {{"Adamski", 1}, {"Bąk", 2}, {"Cichy", 3}});
    members.first();
    // Reads up to 5 rows starting at index 1. Only two of the three members lie past the first, so
    // two records come back, each with its own Opis computed for that row.
    const QVector<Record> rows = members.recordsAt(1, 5);
    ASSERT_EQ(rows.size(), 2);
    const int opis = members.fieldIndex("Opis");
    EXPECT_EQ(rows[0].values[opis].toString(), "Bąk #2");
    EXPECT_EQ(rows[1].values[opis].toString(), "Cichy #3");
    EXPECT_EQ(members.field("Opis").asString(), "Adamski #1") << "the current row is untouched";
    QString shown;
    // withRecord shows the cursor as if it stood on the given record, only for the length of the
    // callback.
    members.withRecord(rows[1], [&](Cursor& c) { shown = c.field("Nazwisko").displayText(); });
    EXPECT_EQ(shown, "Cichy");
}

TEST_F(MasterDetailTest, DisabledControlsPauseDetailsUntilEnabled)
{
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}, {"Nowak", 2}});
    members.findKey({"Kowalski"});
    pay(1);
    // While controls are disabled the master moves without the detail following. enableControls
    // then brings the detail to Nowak, who has no payments.
    members.disableControls();
    members.findKey({"Nowak"});
    EXPECT_EQ(payments.recordCount(), 1) << "still the rows of the earlier master";
    members.enableControls();
    EXPECT_TRUE(payments.isEmpty());
}

TEST_F(MasterDetailTest, LookUpIntoAFolderWithoutDatabaseStaysEmptyAndCreatesNothing)
{
    QDir(dir.path()).mkdir("Kas9");
    Cursor elsewhere(db, "TOperacje");
    // Kas9 exists but holds no database file. The lookup must leave its field null rather than
    // create dane.sqlite there.
    elsewhere.setTable({dir.filePath("Kas9"), "OPERACJE"});
    payments.addLookupField("OpisOperacji1", FieldType::String, 12, "Operacja", &elsewhere, "Operacja", "OpisOperacji");
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}});
    pay(10);
    EXPECT_TRUE(payments.field("OpisOperacji1").isNull());
    EXPECT_FALSE(QFile::exists(dir.filePath("Kas9/dane.sqlite")));
}

TEST_F(MasterDetailTest, RefreshingTheCurrentRecordRecomputesItsCalculatedFields)
{
    members.addCalculatedField("Suma", FieldType::Money);
    members.onCalcFields = [&](Cursor& c) {
        Statement q = db.prepare("SELECT coalesce(sum(Kwota),0) FROM " + Tables(db).qualified(fund("WPLATY")) +
                                 " WHERE IdentyfikatorPracownika = ?");
        q.bind(1, c.value("Id"));
        q.step();
        c.field("Suma").setValue(q.real(0));
    };
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}, {"Nowak", 2}});
    members.findKey({"Nowak"});
    pay(12.5);
    // Suma was computed when Nowak was read, before the payment was stored, so it still shows 0.
    EXPECT_DOUBLE_EQ(members.field("Suma").asFloat(), 0.0) << "read before the payment";
    // Re-reads only the current row, which runs onCalcFields again. The row stays on Nowak and the
    // detail keeps its one payment.
    members.refreshRecord();
    EXPECT_DOUBLE_EQ(members.field("Suma").asFloat(), 12.5);
    EXPECT_EQ(members.field("Nazwisko").asString(), "Nowak");
    EXPECT_EQ(payments.recordCount(), 1);
}

// A master never moves while its detail holds a change that cannot be stored: every way of moving
// the master stores the detail first, and when that is refused the master stays on its row with
// the detail still open, so nothing typed afterwards lands on another master's rows.
TEST_F(MasterDetailTest, MasterStaysWhileItsDetailCannotBeStored)
{
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}, {"Nowak", 2}, {"Żak", 3}});
    // Any payment without an operation code is refused. The loop below appends payments with only
    // an amount, so each attempt to store one fails.
    payments.beforePost = [](Cursor& c) {
        if (c.field("Operacja").asString().isEmpty())
            throw RuleError("Operacja nie jest określona");
    };
    struct Move {
        const char* name;
        std::function<void()> move;
    };
    // Each move, insert included, would take the master off its row, so each has to store the
    // pending payment first and must be refused.
    const Move moves[] = {
        {"next", [&] { members.next(); }},
        {"prior", [&] { members.prior(); }},
        {"first", [&] { members.first(); }},
        {"last", [&] { members.last(); }},
        {"moveBy", [&] { members.moveBy(1); }},
        {"setRecNo", [&] { members.setRecNo(2); }},
        {"findKey", [&] { members.findKey({"Żak"}); }},
        {"locate", [&] { members.locate("Nazwisko", {"Kowalski"}); }},
        {"bookmark", [&] { members.gotoBookmark(members.bookmark() - 1); }},
        {"insert", [&] { members.insert(); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Every round starts on Nowak, the middle of three members, so both backward and forward
        // moves have somewhere to go and a move that was refused can be told from one that went
        // nowhere.
        members.findKey({"Nowak"});
        const int nowak = members.field("Id").asInt();
        payments.append();
        payments.setValue("Kwota", 7.0);
        EXPECT_THROW(m.move(), RuleError);
        EXPECT_EQ(members.state(), Cursor::State::Browse);
        EXPECT_EQ(members.field("Id").asInt(), nowak);
        ASSERT_EQ(payments.state(), Cursor::State::Insert);
        EXPECT_EQ(payments.field("IdentyfikatorPracownika").asInt(), nowak);
        EXPECT_DOUBLE_EQ(payments.field("Kwota").asFloat(), 7.0) << "the typed value stays";
        // Discards the refused payment so that the next round starts with the detail in Browse and
        // nothing stored.
        payments.cancel();
    }
    // A detail that can be stored is stored on the way.
    members.findKey({"Nowak"});
    const int nowak = members.field("Id").asInt();
    payments.append();
    payments.setValue("Kwota", 9.0);
    payments.setValue("Operacja", "20");
    // This time the payment can be stored, so moving the master posts it first. The table then
    // holds exactly this one row under Nowak's id, and none of the refused ones.
    members.next();
    EXPECT_EQ(payments.state(), Cursor::State::Browse);
    Statement q = db.prepare("SELECT IdentyfikatorPracownika FROM " + Tables(db).qualified(fund("WPLATY")));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.int64(0), nowak);
    EXPECT_FALSE(q.step());
}

// A calculated field follows a value while it is typed, and its controls hear of the change.
TEST_F(MasterDetailTest, CalculatedFieldsFollowAValueWhileItIsTyped)
{
    members.addCalculatedField("Podwojna", FieldType::Money);
    // Doubles Kwota on each calculation, so setting 21.5 during the insert must give 43.0 before
    // anything is posted.
    members.onCalcFields = [](Cursor& c) { c.field("Podwojna").setValue(c.field("Kwota").asFloat() * 2); };
    members.open();
    QList<int> changed;
    // Collects the index of each field reported as changed, so that the test can check which
    // calculated values were announced.
    QObject::connect(&members, &Cursor::fieldChanged, [&changed](int index) { changed << index; });
    members.insert();
    members.setValue("Kwota", 21.5);
    EXPECT_DOUBLE_EQ(members.field("Podwojna").asFloat(), 43.0);
    EXPECT_TRUE(changed.contains(members.fieldIndex("Podwojna")));
    changed.clear();
    // Changing Nazwisko recomputes the row, but Podwojna keeps the same value, so no change is
    // reported for it.
    members.setValue("Nazwisko", "Nowak"); // the calculated value stays the same: no word of it
    EXPECT_FALSE(changed.contains(members.fieldIndex("Podwojna")));
    members.cancel();
}

// A detail that follows its master to its newest row reads only that row; whatever is done next
// must find the row at its true place, as if the whole list had been read.
TEST_F(MasterDetailTest, DetailSentToItsLastRowBehavesAsIfItsListWereRead)
{
    members.open();
    payments.open();
    addPeople(members, {{"Kowalski", 1}, {"Nowak", 2}});
    members.findKey({"Kowalski"});
    // Kowalski's rows are 10, 20, 30 and 40 at positions 0 to 3. Nowak's single 7 lies between
    // them and any later member in the table.
    for (double amount : {10, 20, 30, 40})
        pay(amount);
    members.findKey({"Nowak"});
    pay(7);

    // Moving to Nowak and back makes the detail follow Kowalski afresh each time, so every case
    // starts from a detail that has read only its newest row.
    const auto toNewestOfKowalski = [&] {
        members.findKey({"Nowak"});
        members.findKey({"Kowalski"});
        payments.last();
    };
    const auto amounts = [&] {
        QList<double> seen;
        for (payments.first(); !payments.eof(); payments.next())
            seen << payments.field("Kwota").asFloat();
        return seen;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        double expectedAmount;
        int expectedRecNo;
    };
    // The cases run in order against the same rows. "edited" changes 40 to 45 and "refreshed" then
    // starts from that 45. moveBy(-2) from position 3 lands on 1, which holds 20.
    const QList<Case> cases{
        {"stays", [] {}, 40, 3},
        {"prior", [&] { payments.prior(); }, 30, 2},
        {"next at the end", [&] { payments.next(); }, 40, 3},
        {"first", [&] { payments.first(); }, 10, 0},
        {"moveBy back", [&] { payments.moveBy(-2); }, 20, 1},
        {"insert cancelled", [&] {
             payments.append();
             payments.cancel();
         }, 40, 3},
        {"edited", [&] {
             payments.edit();
             payments.setValue("Kwota", 45.0);
             payments.post();
         }, 45, 3},
        {"refreshed", [&] { payments.refresh(); }, 45, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toNewestOfKowalski();
        EXPECT_TRUE(payments.eof());
        // Only the "refreshed" case starts after the edit to 45, so its expected starting value is
        // 45.
        EXPECT_EQ(payments.field("Kwota").asFloat(), 40.0 + (QString(c.what) == "refreshed" ? 5 : 0));
        c.act();
        EXPECT_EQ(payments.field("Kwota").asFloat(), c.expectedAmount);
        EXPECT_EQ(payments.recNo(), c.expectedRecNo);
        // The count is always the full four rows, as if the whole list had been read.
        EXPECT_EQ(payments.recordCount(), 4);
    }

    // Removing the newest row lands on the one before it.
    toNewestOfKowalski();
    // Removing 40 at position 3 leaves 10, 20 and 30. The cursor lands on 30 at position 2.
    payments.remove();
    EXPECT_EQ(payments.field("Kwota").asFloat(), 30.0);
    EXPECT_EQ(payments.recNo(), 2);
    EXPECT_EQ(amounts(), (QList<double>{10, 20, 30}));

    // Rows stored by another cursor after the detail read its first row count as well.
    Cursor elsewhere(db, "TWplatyRob");
    elsewhere.setTable(fund("WPLATY"));
    elsewhere.open();
    members.append();
    members.setValue("Nazwisko", "Zieliński");
    members.post();
    ASSERT_TRUE(payments.isEmpty());
    elsewhere.append();
    elsewhere.setValue("IdentyfikatorPracownika", members.field("Id").asInt());
    elsewhere.setValue("Kwota", 3.0);
    elsewhere.post();
    payments.last();
    EXPECT_FALSE(payments.isEmpty());
    EXPECT_EQ(payments.field("Kwota").asFloat(), 3.0);
    EXPECT_EQ(payments.recNo(), 0);

    // A member with one row, and a member with none.
    members.findKey({"Nowak"});
    payments.last();
    EXPECT_EQ(payments.field("Kwota").asFloat(), 7.0);
    EXPECT_EQ(payments.recNo(), 0);
    // A member still being appended has no rows, so last finds nothing and the position is -1.
    members.append();
    payments.last();
    EXPECT_TRUE(payments.isEmpty());
    EXPECT_EQ(payments.recNo(), -1);
    members.cancel();
}
