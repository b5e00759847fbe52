// Document numbers per year and code, and the counters they come from.
#include "AccountingFixture.h"

#include "data/TableNames.h"
#include "store/Tables.h"

namespace kzp::test {
namespace {

using State = store::Cursor::State;

// Gives the tests a short name for the documents cursor; counters are read with the fixture's
// counter(year, code) helper and seeded with setCounter(year, code, value).
class NumberingTest : public AccountingFixture {
protected:
    store::Cursor& docs() { return m_dm->TDokumenty; }

    // Starts a document by hand and chooses its code, as the code list does.
    void startDocument(int code)
    {
        // The tests read NrDokumentu right after this helper returns, so the number proposal is
        // expected to follow from setting the code and not from the insert.
        docs().insert();
        docs().setValue("IdKoduDokumentu", code);
    }
};

TEST_F(NumberingTest, ChoosingACodeProposesItsNextNumberAndMakesTheCounterAtOnce)
{
    const int code = addCode("KP", QStringLiteral("Kasa przyjmie"));
    startDocument(code);
    // No counter exists yet for this code, so the first proposal is 1.
    EXPECT_EQ(docs().field("NrDokumentu").asInt(), 1);
    // The counter exists from the moment the code was chosen, even when the document is dropped.
    EXPECT_EQ(counter(2003, code), 0);
    docs().cancel();
    // The counter is still at 0 after the cancel, which shows that choosing the code made the
    // counter row and that posting did not.
    EXPECT_EQ(counter(2003, code), 0);

    // Nothing is reserved: the same number is proposed again.
    startDocument(code);
    // The proposal is the counter plus one, and the counter is still 0, so 1 is proposed again.
    EXPECT_EQ(docs().field("NrDokumentu").asInt(), 1);
    docs().setValue("Tresc", QStringLiteral("Wpłata gotówki"));
    docs().post();
    // Posting the document lifts the counter to the number it was saved with.
    EXPECT_EQ(counter(2003, code), 1);

    startDocument(code);
    EXPECT_EQ(docs().field("NrDokumentu").asInt(), 2);
    docs().cancel();
    // Proposing numbers and cancelling must not show any dialog.
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(NumberingTest, ASavedNumberAboveTheCounterLiftsItAndOneAtOrBelowLeavesIt)
{
    const int code = addCode("WB", QStringLiteral("Wyciąg bankowy"));
    struct Case {
        const char* what;
        int typed;
        int counterAfter;
        int nextProposed;
    };
    // Every case starts from a counter of 12. The counter after posting is the larger of 12 and
    // the typed number, and the next proposal is that plus one. So 57 gives 57 and 58, while 5 or
    // 12 give 12 and 13.
    const QList<Case> cases = {
        {"57 typed over counter 12", 57, 57, 58},
        {"below the counter", 5, 12, 13},
        {"equal to the counter", 12, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All counter rows in the fund folder are deleted first, so each case starts from the
        // counter set next and not from what the previous case left.
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(store::Tables(m_db).qualified({m_fundFolder, table::NumeryDok})));
        setCounter(2003, code, 12);
        startDocument(code);
        // Before the typed number replaces it, the proposal is the counter plus one: 12 gives 13.
        EXPECT_EQ(docs().field("NrDokumentu").asInt(), 13);
        docs().setValue("NrDokumentu", c.typed);
        docs().post();
        EXPECT_EQ(counter(2003, code), c.counterAfter);
        startDocument(code);
        EXPECT_EQ(docs().field("NrDokumentu").asInt(), c.nextProposed);
        docs().cancel();
    }
}

TEST_F(NumberingTest, EditingAnOlderDocumentNeverLowersTheCounter)
{
    const int code = addCode("PK", QStringLiteral("Polecenie księgowania"));
    // The counter is at 40 and the existing document carries number 7, so saving that document
    // must not pull the counter down to 7.
    setCounter(2003, code, 40);
    const int doc = addDocument(QDate(2003, 6, 10), code, 7);
    // The document was added outside the cursor, so the data is refreshed before the cursor moves
    // to it.
    refreshAccounting();
    goToDocument(doc);
    docs().edit();
    docs().setValue("Tresc", QStringLiteral("Poprawiony"));
    docs().post();
    EXPECT_EQ(counter(2003, code), 40);
}

TEST_F(NumberingTest, ChangingTheCodeOfADocumentGivesItTheNextNumberOfTheNewCode)
{
    const int kp = addCode("KP", QStringLiteral("Kasa przyjmie"));
    const int kw = addCode("KW", QStringLiteral("Kasa wyda"));
    setCounter(2003, kw, 8);
    const int doc = addDocument(QDate(2003, 6, 10), kp, 3);
    refreshAccounting();
    goToDocument(doc);
    docs().edit();
    // Changing the code during the edit replaces the old number 3 with the new code's counter plus
    // one: 8 gives 9.
    docs().setValue("IdKoduDokumentu", kw);
    EXPECT_EQ(docs().field("NrDokumentu").asInt(), 9);
    docs().post();
    // Posting with the new code lifts that code's counter to the number saved.
    EXPECT_EQ(counter(2003, kw), 9);
}

TEST_F(NumberingTest, CounterRowsWithoutYearOrCodeOrTwiceForOneYearAndCodeAreRefused)
{
    const int code = addCode("KP", QStringLiteral("Kasa przyjmie"));
    setCounter(2003, code, 4);
    setCounter(2002, code, 9);
    // The cursor is placed on the 2002 row, so every case edits that row, and the 2003 row stays
    // as the one a duplicate would clash with.
    store::Cursor& n = m_dm->TNumeryDok;
    ASSERT_TRUE(n.locate("Rok;IdKoduDok", {2002, code}));

    struct Case {
        const char* what;
        QVariant year;
        QVariant code;
        QString message;
        State stateAfter;
    };
    // A missing year or a missing code is refused with the cursor left in Edit. A second counter
    // for 2003 and the same code is refused with the cursor back in Browse.
    const QList<Case> cases = {
        {"no year", QVariant(), code, QStringLiteral("Brak wstawionego Roku"), State::Edit},
        {"no code", 2002, QVariant(), QStringLiteral("Brak wstawionego dokumentu"), State::Edit},
        {"a second counter of 2003", 2003, code, QStringLiteral("Taki numer dokumentu już nadano!"), State::Browse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_dialogs.clear();
        n.edit();
        n.setValue("Rok", c.year);
        n.setValue("IdKoduDok", c.code);
        bool refused = false;
        QString message;
        // A refusal can arrive as a RuleError that carries its message, or as an Abort after an
        // error dialog, whose text is read from the recorded dialogs. The test accepts either
        // route.
        try {
            n.post();
        } catch (const store::RuleError& e) {
            refused = true;
            message = e.message();
        } catch (const store::Abort&) {
            refused = true;
            message = m_dialogs.last().text;
            EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(n.state(), c.stateAfter);
        // Cancelling drops the refused edit, so the next case starts again from the unchanged 2002
        // row.
        n.cancel();
    }
    // Both counters keep their seeded values, so no refused post wrote to either row.
    EXPECT_EQ(counter(2002, code), 9);
    EXPECT_EQ(counter(2003, code), 4);
}

} // namespace
} // namespace kzp::test
