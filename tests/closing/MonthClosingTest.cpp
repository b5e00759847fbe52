/*
 * Drives MonthClosing and its TFZamkniecie window against a fund whose closing date each test sets
 * first. Close moves the date to the end of the next month and Cancel moves it back to the end of
 * the previous one. Closing November into December runs the year closing, which nets the 2003
 * balances into one 2004 opening-balance document. The tests read the dialogs the fixture records,
 * the closing date and the 2004 tables. They also cover each refusal: a missing right or date, a
 * balance on an account outside the chart, a missing 2003 journal, a storage error and a refused
 * fund row.
 */
#include "ClosingFixture.h"

#include "cycle/TFZamkniecie.h"
#include "cycle/logic/MonthClosing.h"
#include "data/UpdateRight.h"
#include "data/FundTables.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <QLabel>
#include <QPushButton>

namespace kzp::test {
namespace {

using Mode = MonthClosing::Mode;

class MonthClosingTest : public ClosingFixture {};

// The notice before the year closing names the month it closes.
const QString YearClosingOfDecember = MonthClosing::YearClosingText + QStringLiteral("\n\nZamykany miesiąc: grudzień 2003");

struct MoveCase {
    Mode mode;
    QDate from;
    QDate to;
    const char* month; // the last line of the closing message
};

TEST_F(MonthClosingTest, EachUseMovesTheDateByOneMonthAcrossYearEnds)
{
    // 31 January 2004 closes to 29 February because 2004 is a leap year. A close message names the
    // month just closed, and a cancel message names the month the date leaves, which is reopened.
    const MoveCase cases[] = {
        {Mode::Close, {2003, 10, 31}, {2003, 11, 30}, "Zamknięty miesiąc: listopad 2003"},
        {Mode::Close, {2003, 11, 30}, {2003, 12, 31}, "Zamknięty miesiąc: grudzień 2003"}, // the year closing
        {Mode::Close, {2003, 12, 31}, {2004, 1, 31}, "Zamknięty miesiąc: styczeń 2004"},
        {Mode::Close, {2004, 1, 31}, {2004, 2, 29}, "Zamknięty miesiąc: luty 2004"},
        {Mode::Cancel, {2004, 1, 31}, {2003, 12, 31}, "Otwarty ponownie miesiąc: styczeń 2004"},
        {Mode::Cancel, {2003, 3, 31}, {2003, 2, 28}, "Otwarty ponownie miesiąc: marzec 2003"},
    };
    for (const MoveCase& c : cases) {
        setClosingDate(c.from);
        // Dialogs are cleared each round, so last() is this round's message.
        m_dialogs.clear();
        MonthClosing closing(*m_ctx);
        const bool moved = c.mode == Mode::Close ? closing.close() : closing.cancel();
        EXPECT_TRUE(moved) << c.from.toString().toStdString() << ": " << m_dialogs.texts().join('|').toStdString();
        EXPECT_EQ(closingDate(), c.to) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(m_dialogs.last().text, (c.mode == Mode::Close ? MonthClosing::Closed : MonthClosing::Cancelled)
                                             + QStringLiteral("\n\n") + QString::fromUtf8(c.month));
    }
}

TEST_F(MonthClosingTest, YearClosingCarriesEveryNettedBalanceInChartOrder)
{
    const int cash = addAccount("100", "Kasa");
    const int loans = addAccount("201", "Pożyczki");
    const int fund = addAccount("850", "Fundusz");
    const int idle = addAccount("999", "Bez zapisów");
    // Last year's opening balance counts, whatever its code; so do documents of every status.
    const int bo = addDocument({2003, 1, 1}, 0, 1, 0, "A");
    addEntry(bo, 1, cash, 500.00, 0);
    addEntry(bo, 2, fund, 0, 500.00);
    const int march = addDocument({2003, 3, 15}, 1, 2);
    addEntry(march, 1, loans, 1234.56, 0);
    addEntry(march, 2, cash, 0, 1234.56);
    addEntry(march, 3, fund, 0.10, 0.20);
    const int december = addDocument({2003, 12, 31}, 1, 3);
    addEntry(december, 1, cash, 734.56, 0); // 500 - 1234.56 + 734.56 = 0
    addEntry(december, 2, fund, 0, 734.46);
    // A document dated after the year's end is left out.
    const int late = addDocument({2004, 1, 2}, 1, 4);
    addEntry(late, 1, cash, 99.0, 0);

    // Closing from 30 November moves to 31 December, which runs the year closing; its notice and
    // caption are the first dialog shown.
    setClosingDate({2003, 11, 30});
    ASSERT_TRUE(MonthClosing(*m_ctx).close()) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(m_dialogs.shown().first().text, YearClosingOfDecember);
    EXPECT_EQ(m_dialogs.shown().first().caption, MonthClosing::YearClosingCaption);
    EXPECT_EQ(closingDate(), QDate(2003, 12, 31));

    // Fund: credit 500 + 0.10 net + 734.46 = 1234.56 on MA.
    EXPECT_EQ(openingEntries(), (QList<QVariantList>{{cash, 0.0, 0.0},
                                                     {loans, 1234.56, 0.0},
                                                     {fund, 0.0, 1234.56},
                                                     {idle, 0.0, 0.0}}));
    // Rows come in chart order 100, 201, 850, 999, with zeros for the idle account and for cash,
    // which the 99 debit of 2 January 2004 does not reach. The one document has code 0 and number
    // 1, is dated 1 January 2004 with status A, and its fourth entry carries EntryText.
    const auto doc = rows(dokTableName(2004), {"IdKoduDokumentu", "NrDokumentu", "DataDokumentu", "Status"});
    EXPECT_EQ(doc, (QList<QVariantList>{{0, 1, "2004-01-01", "A"}}));
    const auto texts = rows(dokPozTableName(2004), {"Lp", "Tresc", "Status"});
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[3], (QVariantList{4, MonthClosing::EntryText, "A"}));
}

TEST_F(MonthClosingTest, ClosingDecemberAgainRebuildsTheOneOpeningBalance)
{
    const int cash = addAccount("100", "Kasa");
    const int fund = addAccount("850", "Fundusz");
    const int doc = addDocument({2003, 6, 10}, 1, 1);
    addEntry(doc, 1, cash, 80.0, 0);
    addEntry(doc, 2, fund, 0, 80.0);
    setClosingDate({2003, 11, 30});
    ASSERT_TRUE(MonthClosing(*m_ctx).close());
    ASSERT_TRUE(MonthClosing(*m_ctx).cancel());
    EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    EXPECT_EQ(openingDocuments(), 1) << "cancelling keeps the opening balance";

    // A late correction of December changes the balances carried.
    const int correction = addDocument({2003, 12, 20}, 1, 2);
    addEntry(correction, 1, cash, 20.0, 0);
    addEntry(correction, 2, fund, 0, 20.0);
    // Closing December again replaces the opening balance instead of adding a second one: one
    // document, with cash 80 + 20 = 100 WN and fund 100 MA.
    ASSERT_TRUE(MonthClosing(*m_ctx).close());
    EXPECT_EQ(openingDocuments(), 1);
    EXPECT_EQ(openingEntries(), (QList<QVariantList>{{cash, 100.0, 0.0}, {fund, 0.0, 100.0}}));
}

TEST_F(MonthClosingTest, BalanceOnAnAccountOutsideTheChartRefusesTheYearClosing)
{
    const int cash = addAccount("100", "Kasa");
    const int doc = addDocument({2003, 6, 10}, 1, 1);
    addEntry(doc, 1, cash, 80.0, 0);
    addEntry(doc, 2, 4711, 0, 80.0); // an account removed from the chart
    addEntry(doc, 3, 4712, 5.0, 5.0); // no balance: nothing would be lost
    setClosingDate({2003, 11, 30});

    // The 80 credit on 4711 would be lost from the opening balance, so the whole closing is
    // refused. The date stays and no opening document is written.
    EXPECT_FALSE(MonthClosing(*m_ctx).close());
    EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    EXPECT_EQ(openingDocuments(), 0);
    const QStringList texts = m_dialogs.texts();
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts[1].contains("4711")) << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains("4712"));
    EXPECT_EQ(m_dialogs.shown()[1].caption, MonthClosing::OpeningBalanceErrorCaption);
    EXPECT_EQ(m_dialogs.last().text, MonthClosing::NoOpeningBalance);
}

TEST_F(MonthClosingTest, YearWithoutJournalClosesWithoutOpeningBalance)
{
    // The cursors on the 2003 tables are closed before those tables are dropped.
    m_dm->TDokPoz.close();
    m_dm->TDokumenty.close();
    store::Tables(m_db).drop({m_fundFolder, dokPozTableName(2003)});
    store::Tables(m_db).drop({m_fundFolder, dokTableName(2003)});
    setClosingDate({2003, 11, 30});
    // Without a 2003 journal, the closing still moves the date and still creates the 2004 tables.
    // The second dialog names the missing Dok2003.DB and says no opening balance will be made.
    EXPECT_TRUE(MonthClosing(*m_ctx).close());
    EXPECT_EQ(closingDate(), QDate(2003, 12, 31));
    EXPECT_TRUE(m_dialogs.texts()[1].startsWith(QStringLiteral("Brak zbioru: ")));
    EXPECT_TRUE(m_dialogs.texts()[1].endsWith(QStringLiteral("\\Dok2003.DB\n\nNie zostanie utworzony BO na nowy Rok")));
    EXPECT_TRUE(store::Tables(m_db).exists({m_fundFolder, dokPozTableName(2004)})) << "next year's tables are made";
    EXPECT_EQ(openingDocuments(), 0);
}

TEST_F(MonthClosingTest, YearClosingNeedsActiveAndBrowsingRights)
{
    setClosingDate({2003, 11, 30});
    // Only browsing is withdrawn: the notice still comes first, then the refusal naming the user
    // and the fund, then the no-opening-balance message.
    setRight(RightBrowse, false);
    EXPECT_FALSE(MonthClosing(*m_ctx).close());
    EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{YearClosingOfDecember,
                           QStringLiteral("Użytkownik: Administrator nie ma uprawnienień do przeglądania danych w \nkasie: "
                                          "KZP przy ZM Beskid !!!\n Uprawnienia nadaje użytkownik z uprawnieniami "
                                          "administratora."),
                           MonthClosing::NoOpeningBalance}));
}

TEST_F(MonthClosingTest, WindowShowsTheMonthAndRefusesWithoutRightOrDate)
{
    setClosingDate({2003, 10, 31});
    {
        TFZamkniecie w(*m_ctx, Mode::Close);
        ASSERT_TRUE(w.prepare());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("KZP przy ZM Beskid"));
        EXPECT_EQ(w.periodLabel()->text(), QStringLiteral(" Rok i miesiąc zamykany:"));
        // The Close window shows the month it will close, November, the one after the 31 October
        // closing date.
        EXPECT_EQ(w.periodPanel()->text(), QStringLiteral("30 listopad 2003 rok."));
        w.show();
        // The action button runs the close and accepts the dialog, so the date moves to 30
        // November.
        w.actionButton()->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    }
    {
        TFZamkniecie w(*m_ctx, Mode::Cancel);
        ASSERT_TRUE(w.prepare());
        EXPECT_EQ(w.periodLabel()->text(), QStringLiteral(" Rok i miesiąc anulowany:"));
        // The Cancel window shows the month it would reopen, the current closing month; its close
        // button leaves without acting.
        EXPECT_EQ(w.periodPanel()->text(), QStringLiteral("30 listopad 2003 rok."));
        w.closeButton()->click();
        EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    }
    m_dialogs.clear();
    // Each refusal is checked with one right withdrawn, and the right withdrawn before it is
    // restored first.
    setRight(RightClosing, false);
    EXPECT_FALSE(TFZamkniecie(*m_ctx, Mode::Close).prepare());
    EXPECT_EQ(m_dialogs.last().text,
              QStringLiteral("Użytkownik: Administrator nie ma uprawnienień do zamykania m-ca w \nkasie: KZP przy ZM "
                             "Beskid !!!\n Uprawnienia nadaje użytkownik z uprawnieniami administratora."));
    EXPECT_EQ(m_dialogs.last().caption, MonthClosing::UsersCaption);
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);

    setRight(RightClosing, true);
    setRight(RightUpdate, false);
    m_dialogs.clear();
    EXPECT_FALSE(TFZamkniecie(*m_ctx, Mode::Close).prepare());
    EXPECT_EQ(m_dialogs.last().text, updateRight::Refusal);
    EXPECT_FALSE(MonthClosing(*m_ctx).close()) << "the logic refuses on its own too";
    EXPECT_EQ(closingDate(), QDate(2003, 11, 30));

    setRight(RightUpdate, true);
    setClosingDate(QDate());
    m_dialogs.clear();
    EXPECT_FALSE(TFZamkniecie(*m_ctx, Mode::Cancel).prepare());
    EXPECT_EQ(m_dialogs.last().text, MonthClosing::NoClosingDate);
    EXPECT_FALSE(MonthClosing(*m_ctx).close()) << "the logic refuses on its own too";
    EXPECT_FALSE(closingDate().isValid());
}

} // namespace
} // namespace kzp::test

namespace kzp::test {
namespace {

TEST_F(MonthClosingTest, AStorageErrorOfTheYearClosingIsToldInPolishAndNothingMoves)
{
    const int cash = addAccount("100", "Kasa");
    const int doc = addDocument({2003, 6, 10}, 1, 1);
    addEntry(doc, 1, cash, 80.0, 0);
    // The 2004 tables are made first so a trigger can sit on the 2004 entries table; it aborts
    // every insert there with the engine's text.
    FundTables(m_db).ensureYearTables(m_fundFolder, 2004);
    const QString schema = m_db.schemaFor(m_fundFolder, false);
    const QString engineText = QStringLiteral("database or disk is full");
    m_db.exec(QStringLiteral("CREATE TRIGGER %1.full BEFORE INSERT ON \"%2\" BEGIN SELECT RAISE(ABORT, '%3'); END")
                  .arg(schema, dokPozTableName(2004), engineText));
    setClosingDate({2003, 11, 30});

    // Only entry inserts fail, yet openingDocuments() must be 0, so no code 0 document may be left
    // in the 2004 document table either.
    EXPECT_FALSE(MonthClosing(*m_ctx).close());
    EXPECT_EQ(closingDate(), QDate(2003, 11, 30));
    EXPECT_EQ(openingDocuments(), 0);
    ASSERT_EQ(m_dialogs.shown().size(), 3);
    const Dialogs::Message error = m_dialogs.shown()[1];
    EXPECT_EQ(error.caption, MonthClosing::OpeningBalanceErrorCaption);
    // The error names the fund and ends with the engine's text on its own line, after the
    // program's own Polish text.
    EXPECT_TRUE(error.text.contains(QStringLiteral("kasa Kas1"))) << error.text.toStdString();
    EXPECT_TRUE(error.text.endsWith(QStringLiteral("\n") + engineText)) << "the engine's text comes after";
    EXPECT_EQ(m_dialogs.last().text, MonthClosing::NoOpeningBalance);
}

TEST_F(MonthClosingTest, RefusedFundRowLeavesTheDateAndNoOpenEdit)
{
    setClosingDate({2003, 5, 31});
    // A fund row the register's rules would refuse to store.
    m_dm->TKasy.beforePost = [](store::Cursor&) { throw store::RuleError(QStringLiteral("Nazwa kasy nie może być pusta !!!")); };
    // The RuleError thrown while posting the fund row reaches the caller of close().
    EXPECT_THROW(MonthClosing(*m_ctx).close(), store::RuleError);
    // Clearing the hook keeps it from refusing any later post of TKasy in this test.
    m_dm->TKasy.beforePost = nullptr;
    EXPECT_FALSE(m_dm->TKasy.isEditing());
    EXPECT_EQ(closingDate(), QDate(2003, 5, 31));
}

} // namespace
} // namespace kzp::test
