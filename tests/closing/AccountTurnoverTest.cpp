/*
 * Checks how AccountTurnover splits an account's 2003 entries into opening-balance, earlier,
 * period and cumulative sums, and how the TFSaldaKont balances window shows them. SetUp plants a
 * small journal on two accounts and adds a third account with no entries. compute() wraps
 * AccountTurnover for whole months. The tests compare single-account results with hand-worked
 * tables. They also compare computeAll() and periodEntries() with a plain walk over a shuffled
 * journal, read the rows written to WydrukPoz, and drive the window through its month list and
 * account cursor to read its formatted boxes.
 */
#include "ClosingFixture.h"

#include "accounting/TFSaldaKont.h"
#include "accounting/logic/AccountTurnover.h"
#include "data/FundRegisterRules.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/TempFolder.h"
#include "widgets/CursorGrid.h"

#include <QDir>
#include <cmath>
#include <map>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kzp {

// How a pair of amounts reads in a failure message.
std::ostream& operator<<(std::ostream& os, const AmountPair& p)
{
    return os << "(" << p.wn << ", " << p.ma << ")";
}

namespace test {
namespace {

// One account through the year: the opening balance (code 0) and a document of code 1 both dated
// 1 January, February and March entries, an April entry; a second account with equal sums.
class AccountTurnoverTest : public ClosingFixture {
protected:
    void SetUp() override
    {
        ClosingFixture::SetUp();
        cash = addAccount("100", "Kasa");
        even = addAccount("130", "Rozrachunki");
        empty = addAccount("999", "Bez zapisów");
        const int posted = addCode("PK", "Polecenie księgowania");
        const int bo = addDocument({2003, 1, 1}, 0, 1, 0, "A");
        addEntry(bo, 1, cash, 500.00, 0);
        const int jan = addDocument({2003, 1, 1}, posted, 1);
        addEntry(jan, 1, cash, 0, 50.00);
        const int feb = addDocument({2003, 2, 28}, posted, 2);
        addEntry(feb, 1, cash, 30.00, 0);
        addEntry(feb, 2, even, 40.00, 0);
        march = addDocument({2003, 3, 31}, posted, 3);
        addEntry(march, 1, cash, 0, 700.00);
        addEntry(march, 2, even, 0, 40.00);
        // Gives March's cash entry status A and a text; the temporary-table test expects it to
        // come back as ".Spłaty rat", with a dot before the text.
        markPostedEntry(march, 1, QStringLiteral("Spłaty rat"));
        // The April debit of 999 lies after every period ending in March, so those figures must
        // leave it out; in June it falls into the opening balance of the window test.
        const int april = addDocument({2003, 4, 1}, posted, 4);
        addEntry(april, 1, cash, 999.00, 0);
    }

    TurnoverFigures compute(int account, int fromMonth, int toMonth)
    {
        // The period ends on the last day of toMonth. For example, toMonth 2 gives 2003-02-28 and
        // toMonth 3 gives 2003-03-31.
        const QDate end(2003, toMonth, QDate(2003, toMonth, 1).daysInMonth());
        return AccountTurnover(*m_dm, m_dialogs).compute(account, QDate(2003, fromMonth, 1), end);
    }

    int cash = 0, even = 0, empty = 0, march = 0;
};

TEST_F(AccountTurnoverTest, ClassifiesEveryEntryByDateAndCode)
{
    struct Case {
        const char* name;
        int account, from, to;
        TurnoverFigures expected; // bo, earlier, turnover, cumulative, opening, closing
    };
    // Worked for March on cash: earlier is BO 500 WN plus January's 50 MA plus February's 30 WN,
    // giving (530, 50). Opening nets that to (480, 0), and closing nets (480, 700) to (0, 220).
    const Case cases[] = {
        // The opening balance on 1 January is BO, not turnover; code 1 on the same day is turnover.
        {"January", cash, 1, 1, {{500, 0}, {500, 0}, {0, 50}, {0, 50}, {500, 0}, {450, 0}}},
        // Earlier: BO + January + February; cumulative without the opening balance.
        {"March", cash, 3, 3, {{500, 0}, {530, 50}, {0, 700}, {30, 750}, {480, 0}, {0, 220}}},
        {"from January to March", cash, 1, 3, {{500, 0}, {500, 0}, {30, 750}, {30, 750}, {500, 0}, {0, 220}}},
        {"equal sums net to nothing", even, 3, 3, {{0, 0}, {40, 0}, {0, 40}, {40, 40}, {40, 0}, {0, 0}}},
        {"no entries", empty, 3, 3, {}},
    };
    for (const Case& c : cases) {
        const TurnoverFigures f = compute(c.account, c.from, c.to);
        EXPECT_EQ(f.bo, c.expected.bo) << c.name;
        EXPECT_EQ(f.earlier, c.expected.earlier) << c.name;
        EXPECT_EQ(f.turnover, c.expected.turnover) << c.name;
        EXPECT_EQ(f.cumulative, c.expected.cumulative) << c.name;
        EXPECT_EQ(f.opening, c.expected.opening) << c.name;
        EXPECT_EQ(f.closing, c.expected.closing) << c.name;
    }
}

TEST_F(AccountTurnoverTest, OnePassGivesEveryAccountTheFiguresAndEntriesOfAWalkOverTheJournal)
{
    // Three more accounts; documents stored out of journal order, two codes on one date and entries
    // stored out of Lp order, so that every account's entries have to be sorted back.
    const int a = addAccount("400", "A"), b = addAccount("401", "B"), c = addAccount("402", "C");
    const int ka = addCode("KA", "Kasa A"), kb = addCode("KB", "Kasa B");
    struct Entry {
        QDate date;
        int code, number, lp, account;
        double wn, ma;
    };
    const Entry journal[] = {
        {{2003, 3, 15}, kb, 2, 1, a, 0, 120.10}, {{2003, 3, 15}, kb, 2, 2, b, 60.05, 0}, {{2003, 3, 15}, kb, 2, 3, c, 10, 0},
        {{2003, 1, 1}, 0, 7, 1, a, 1000, 0},     {{2003, 1, 1}, 0, 7, 2, b, 0, 250.25},
        {{2003, 1, 1}, kb, 1, 1, a, 0, 300},     {{2003, 1, 1}, kb, 1, 2, c, 0, 10},
        {{2003, 3, 15}, ka, 9, 2, a, 5.50, 0},   {{2003, 3, 15}, ka, 9, 1, c, 0, 4.45},
        {{2003, 2, 3}, kb, 3, 1, b, 0, 19.95},   {{2003, 2, 3}, kb, 3, 2, a, 42, 0},
        {{2003, 4, 2}, kb, 4, 1, a, 77, 0},
    };
    std::map<std::pair<int, int>, int> documents; // (code, number) -> Id
    for (const Entry& e : journal) {
        // operator[] inserts 0 for a (code, number) not yet seen, so each document is created
        // once, on its first entry, and its later entries attach to the same Id.
        int& doc = documents[{e.code, e.number}];
        // Code 0 documents get status "A", like the opening-balance document of SetUp.
        if (!doc)
            doc = addDocument(e.date, e.code, e.number, 0, e.code == 0 ? QStringLiteral("A") : QString());
        addEntry(doc, e.lp, e.account, e.wn, e.ma);
    }

    // The figures of one account, entry by entry as the classification reads.
    const auto walk = [&](int account, const QDate& start, const QDate& end) {
        TurnoverFigures f;
        for (const Entry& e : journal) {
            if (e.account != account || e.date > end)
                continue;
            const AmountPair amount{e.wn, e.ma};
            // BO is only code 0 on or before the start, and it goes into earlier but never into
            // cumulative. Other entries before the start go into both earlier and cumulative, and
            // entries from the start on are turnover.
            if (e.code == 0 && e.date <= start) {
                f.bo += amount;
                f.earlier += amount;
            } else if (e.date < start) {
                f.earlier += amount;
                f.cumulative += amount;
            } else {
                f.turnover += amount;
                f.cumulative += amount;
            }
        }
        // Opening nets the earlier sums to one side, and closing nets opening plus turnover, the
        // same rule the first test's tables follow.
        f.opening = netted(f.earlier);
        f.closing = netted({f.opening.wn + f.turnover.wn, f.opening.ma + f.turnover.ma});
        return f;
    };
    // Sums such as 60.05 or 1000 - 300 - 120.10 + 42 are not exact in binary, so figures are
    // compared within 1e-9 instead of with ==.
    const auto near = [](const AmountPair& x, const AmountPair& y) {
        return std::abs(x.wn - y.wn) < 1e-9 && std::abs(x.ma - y.ma) < 1e-9;
    };

    struct Case {
        const char* period;
        QDate start, end;
        std::map<int, QStringList> entries; // date code number WN MA, in journal order
    };
    // On 2003-03-15, KA 9 comes before KB 2, so the order is not by document number. The code 0
    // entries of 1 January never appear, even for January to March, and neither does the April
    // entry.
    const Case cases[] = {
        {"March", {2003, 3, 1}, {2003, 3, 31},
         {{a, {"2003-03-15 KA 9 5.5 0", "2003-03-15 KB 2 0 120.1"}},
          {b, {"2003-03-15 KB 2 60.05 0"}},
          {c, {"2003-03-15 KA 9 0 4.45", "2003-03-15 KB 2 10 0"}}}},
        {"January to March", {2003, 1, 1}, {2003, 3, 31},
         {{a, {"2003-01-01 KB 1 0 300", "2003-02-03 KB 3 42 0", "2003-03-15 KA 9 5.5 0", "2003-03-15 KB 2 0 120.1"}},
          {b, {"2003-02-03 KB 3 0 19.95", "2003-03-15 KB 2 60.05 0"}},
          {c, {"2003-01-01 KB 1 0 10", "2003-03-15 KA 9 0 4.45", "2003-03-15 KB 2 10 0"}}}},
        {"February", {2003, 2, 1}, {2003, 2, 28}, {{a, {"2003-02-03 KB 3 42 0"}}, {b, {"2003-02-03 KB 3 0 19.95"}}}},
    };
    AccountTurnover turnover(*m_dm, m_dialogs);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.period);
        // computeAll gives figures only to accounts that have entries, so the empty account from
        // SetUp must have no key.
        const auto all = turnover.computeAll(cs.start, cs.end);
        EXPECT_EQ(all.count(empty), 0u) << "an account without entries";
        for (const int account : {a, b, c}) {
            SCOPED_TRACE(account);
            ASSERT_EQ(all.count(account), 1u);
            const TurnoverFigures& got = all.at(account);
            const TurnoverFigures want = walk(account, cs.start, cs.end);
            EXPECT_PRED2(near, got.bo, want.bo);
            EXPECT_PRED2(near, got.earlier, want.earlier);
            EXPECT_PRED2(near, got.turnover, want.turnover);
            EXPECT_PRED2(near, got.cumulative, want.cumulative);
            EXPECT_PRED2(near, got.opening, want.opening);
            EXPECT_PRED2(near, got.closing, want.closing);
        }
        // The entries of every account, each in journal order, and those the balances window lists.
        const auto entries = turnover.periodEntries(cs.start, cs.end);
        for (const int account : {a, b, c}) {
            SCOPED_TRACE(account);
            QStringList seen;
            if (entries.count(account))
                for (const PeriodEntry& e : entries.at(account))
                    seen << QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(e.date.toString(Qt::ISODate), e.code)
                                .arg(e.number)
                                .arg(e.wn)
                                .arg(e.ma);
            const QStringList want = cs.entries.count(account) ? cs.entries.at(account) : QStringList();
            EXPECT_EQ(seen, want);
            TurnoverFigures one;
            // With the flag true, compute also writes the period's rows into WydrukPoz, and its
            // row count must equal the number of entries periodEntries listed for that account.
            ASSERT_TRUE(turnover.compute(account, cs.start, cs.end, true, one));
            EXPECT_EQ(m_dm->WydrukPoz.recordCount(), want.size());
        }
    }
    turnover.dropTempTable();
}

TEST_F(AccountTurnoverTest, RowsOfThePeriodGoToATemporaryTableOfTheConnection)
{
    AccountTurnover turnover(*m_dm, m_dialogs);
    TurnoverFigures f;
    // For cash from January to March, the opening-balance entry gives no row. The three rows are
    // the January, February and March entries, and only the posted March entry carries a text.
    ASSERT_TRUE(turnover.compute(cash, {2003, 1, 1}, {2003, 3, 31}, true, f));
    store::Cursor& rows = m_dm->WydrukPoz;
    ASSERT_TRUE(rows.isOpen());
    QStringList seen;
    for (rows.first(); !rows.eof(); rows.next())
        seen << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(rows.field("DataDokumentu").asDate().toString(Qt::ISODate), rows.field("KodDokumentu").asString())
                    .arg(rows.field("NrDokumentu").asInt())
                    .arg(rows.field("KwotaWN").asFloat())
                    .arg(rows.field("KwotaMA").asFloat())
                    .arg(rows.field("Tresc").asString());
    EXPECT_EQ(seen, (QStringList{"2003-01-01 PK 1 0 50 ", "2003-02-28 PK 2 30 0 ", "2003-03-31 PK 3 0 700 .Spłaty rat"}));
    EXPECT_EQ(m_dialogs.texts(), QStringList());

    // Nothing of it lands in the working folder; the table goes with the window.
    const QStringList files = QDir(m_db.workDir()).entryList(QDir::Files);
    EXPECT_TRUE(files.filter(QStringLiteral("Rob")).isEmpty()) << files.join(',').toStdString();
    turnover.dropTempTable();
    EXPECT_FALSE(store::Tables(m_db).exists({store::TempFolder, AccountTurnover::TempName}));
}

TEST_F(AccountTurnoverTest, BalancesWindowFollowsTheAccountAndTheMonth)
{
    m_dm->TKasy.refresh();
    TFSaldaKont w(*m_ctx);
    w.prepare();
    w.show();
    EXPECT_EQ(w.windowTitle(), fundTypeText("K") + QStringLiteral("    KZP przy ZM Beskid"));
    EXPECT_EQ(w.monthList()->currentRow(), 5) << "the processing month";
    auto boxes = [&w] {
        QStringList texts;
        for (const char* name : {"PocWN", "PocMA", "ObrWN", "ObrMA", "SalWN", "SalMA"})
            texts << w.box(QString::fromLatin1(name))->text();
        return texts;
    };
    ASSERT_TRUE(w.accounts().locate(QStringLiteral("Id"), {cash}));
    // June: earlier is 500 - 50 + 30 - 700 + 999 = 779 on WN and nothing moves in June, so opening
    // and closing are both 779,00 and every zero shows as dots.
    EXPECT_EQ(boxes(), (QStringList{"779,00", "...  ", "...  ", "...  ", "779,00", "...  "}))
        << "June: the April debit is in the opening balance";
    w.monthList()->setCurrentRow(2);
    // Row 2 is March: 480 opening debit, 700 credit turnover, 220 credit closing. WydrukPoz then
    // holds just the one March cash entry.
    EXPECT_EQ(boxes(), (QStringList{"480,00", "...  ", "...  ", "700,00", "...  ", "220,00"}));
    EXPECT_EQ(m_dm->WydrukPoz.recordCount(), 1);
    w.monthList()->setCurrentRow(0);
    // Row 0 is January: 500 opening debit, 50 credit turnover and 450 debit closing.
    EXPECT_EQ(boxes(), (QStringList{"500,00", "...  ", "...  ", "50,00", "450,00", "...  "}));

    ASSERT_TRUE(w.accounts().locate(QStringLiteral("Id"), {empty}));
    EXPECT_EQ(boxes(), (QStringList{"...  ", "...  ", "...  ", "...  ", "...  ", "...  "}));
    EXPECT_EQ(m_dm->WydrukPoz.recordCount(), 0);

    int printed = 0;
    // The handler receives the month of the selected row, so row 0 gives 1.
    w.setPrintHandler([&printed](int month) { printed = month; });
    w.printButton()->click();
    EXPECT_EQ(printed, 1);
    w.reject();
}

TEST_F(AccountTurnoverTest, BalancesWindowShowsEveryAmountToTheGroszAndABalanceOfNothingAsNothing)
{
    const int large = addAccount("300", "Duże kwoty");
    const int grosze = addAccount("310", "Grosze");
    const int bo = addDocument({2003, 1, 1}, 0, 2, 0, "A");
    addEntry(bo, 1, large, 1234567.99, 0);
    const int march = addDocument({2003, 3, 20}, 1, 9);
    addEntry(march, 1, large, 0, 200000.01);
    // 0.10 + 0.20 is a hair above 0.30 in binary.
    addEntry(march, 2, grosze, 0.10, 0);
    addEntry(march, 3, grosze, 0.20, 0);
    // The 0.30 credit cancels the two debits, leaving a remainder of about 5.5e-17 that must still
    // show as dots, not as a zero amount.
    addEntry(march, 4, grosze, 0, 0.30);
    m_dm->TKasy.refresh();
    TFSaldaKont w(*m_ctx);
    w.prepare();
    w.show();
    w.monthList()->setCurrentRow(2);
    struct Case {
        int account;
        QStringList boxes; // PocWN, PocMA, ObrWN, ObrMA, SalWN, SalMA
    };
    // 1 234 567,99 - 200 000,01 = 1 034 567,98 on WN, shown with spaces between thousands and a
    // decimal comma.
    const Case cases[] = {
        {large, {"1 234 567,99", "...  ", "...  ", "200 000,01", "1 034 567,98", "...  "}},
        {grosze, {"...  ", "...  ", "0,30", "0,30", "...  ", "...  "}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(w.accounts().locate(QStringLiteral("Id"), {c.account}));
        QStringList texts;
        for (const char* name : {"PocWN", "PocMA", "ObrWN", "ObrMA", "SalWN", "SalMA"})
            texts << w.box(QString::fromLatin1(name))->text();
        EXPECT_EQ(texts, c.boxes);
    }
    w.reject();
}

} // namespace
} // namespace test
} // namespace kzp
