// The balances, closing and accounting statements windows fit a 1024 x 768 screen whole, with every
// control reachable, also with the longest names and every optional panel shown.
#include "ClosingFixture.h"

#include "accounting/TFSaldaKont.h"
#include "accounting/TFZestawieniaFK.h"
#include "cycle/TFZamkniecie.h"
#include "cycle/logic/MonthClosing.h"
#include "support/WindowFit.h"

namespace kzp::test {
namespace {

// Fixture that fills the register with wide content so the windows are measured at their widest.
// It sets a long fund name with quotes and diacritics, a long account symbol and long account
// names, and sizable postings for January to May 2003.
class ClosingWindowSizes : public ClosingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides m_dm and the helpers used below.
        ClosingFixture::SetUp();
        store::Cursor& fund = m_dm->TKasy;
        fund.edit();
        fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM „Beskid” w Żywcu"));
        fund.post();
        // The long symbol is used again as the chosen account in the statements test, so both
        // places must keep the same text.
        const int members = addAccount("240-01-ŻÓŁKIEWSKA-ŚWIĘT",
                                       QStringLiteral("Rozrachunki z członkami Kasy z tytułu pożyczek"));
        const int bank = addAccount("131-02", QStringLiteral("Rachunek bankowy w Banku Śląskim – środki obrotowe"));
        const int pk = addCode("PK", QStringLiteral("Polecenie księgowań"));
        // One document per month, dated the 28th and numbered with the month. Each document debits
        // members and credits the bank by the same amount, so every document balances and the
        // monthly summary has five months to show.
        for (int month = 1; month <= 5; ++month) {
            const int doc = addDocument(QDate(2003, month, 28), pk, month);
            addEntry(doc, 1, members, 1234567.89, 0);
            addEntry(doc, 2, bank, 0, 1234567.89);
        }
        // The rows were written through the helpers, so the accounting cursors are read again. The
        // fund cursor is refreshed separately so the windows see the new name.
        refreshAccounting();
        m_dm->TKasy.refresh();
    }

    // Passes only when no control falls outside the screen. All misfits are joined with " | " into
    // one string, so a single failure lists every one of them, labelled with the window's class
    // and picture name.
    void expectFits(QWidget& window, const QString& picture)
    {
        EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "")
            << window.metaObject()->className() << " " << picture.toStdString();
        // The picture is kept whether the check passed or not.
        keepPicture(window, picture);
    }
};

TEST_F(ClosingWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    {
        // Each window lives in its own scope and is rejected before the next one is built, so only
        // one window is open at a time.
        TFSaldaKont balances(*m_ctx);
        balances.prepare();
        expectFits(balances, QStringLiteral("salda_kont"));
        balances.reject();
    }
    // The closing window is checked in both modes, each kept under its own picture name.
    for (const auto mode : {MonthClosing::Mode::Close, MonthClosing::Mode::Cancel}) {
        TFZamkniecie closing(*m_ctx, mode);
        // A failed prepare ends the test, since there would be nothing to measure.
        ASSERT_TRUE(closing.prepare());
        expectFits(closing, mode == MonthClosing::Mode::Close ? QStringLiteral("zamkniecie")
                                                             : QStringLiteral("zamkniecie_anuluj"));
        closing.reject();
    }
    // Every optional panel shown: the chosen account, the chosen document, the monthly summary.
    StatementChoices choices;
    // Both range choices are set to 1 and the account is named, so the optional account and
    // document panels are shown.
    choices.accountRange = 1;
    choices.account = QStringLiteral("240-01-ŻÓŁKIEWSKA-ŚWIĘT");
    choices.documentRange = 1;
    // Statements 0 to 2 are kept as pictures F1 to F3.
    for (int statement = 0; statement <= 2; ++statement) {
        // The report callback does nothing because nothing is printed here.
        TFZestawieniaFK statements(*m_ctx, choices, [](report::Report&, bool, const QString&, int) {});
        ASSERT_TRUE(statements.prepare(statement, 5));
        expectFits(statements, QStringLiteral("zestawienia_fk_F%1").arg(statement + 1));
        statements.reject();
    }
}

} // namespace
} // namespace kzp::test
