// The accounting windows fit a 1024 x 768 screen whole, with every control reachable, also with
// the longest names their fields hold.
#include "AccountingFixture.h"

#include "accounting/TFDokumentyKsiegowe.h"
#include "accounting/TFKodyDokumentow.h"
#include "accounting/TFKonta.h"
#include "accounting/TFKontaTab.h"
#include "accounting/TFKsiegowanieAuto.h"
#include "accounting/TFNumeryDok.h"
#include "support/WindowFit.h"

#include <QDialog>
#include <functional>

namespace kzp::test {
namespace {

// fillWithLongNames fills the fund, accounts, codes, map rows, counters and documents with long
// values, so each window is measured with its widest content.
class AccountingWindowSizes : public AccountingFixture {
protected:
    // Names as long as their fields allow, with Polish letters.
    void fillWithLongNames()
    {
        // The current fund row is edited in place to carry a long name.
        store::Cursor& fund = m_dm->TKasy;
        fund.edit();
        fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM „Beskid” w Żywcu"));
        fund.post();
        const int cash = addAccount("100", QStringLiteral("Kasa"));
        const int members = addAccount("240-01-ŻÓŁKIEWSKA-ŚWIĘT",
                                       QStringLiteral("Rozrachunki z członkami Kasy z tytułu pożyczek"));
        const int bank = addAccount("131-02", QStringLiteral("Rachunek bankowy w Banku Śląskim – środki obrotowe"));
        const int pk = addCode("PK", QStringLiteral("POLECENIE KSIĘGOWAŃ"));
        const int wb = addCode("WBŚ", QStringLiteral("WYCIĄG BANKU ŚLĄSKIE"));
        addMapRow("20", "-", members, "WN");
        addMapRow("20", "-", bank, "MA");
        addMapRow("30", "G", cash, "WN");
        // The counters and document numbers have four digits, and every document holds a balanced
        // pair of seven-digit amounts.
        setCounter(2003, pk, 1234);
        setCounter(2003, wb, 56);
        for (int i = 1; i <= 3; ++i) {
            const int doc = addDocument(QDate(2003, 6, 10 + i), i == 2 ? wb : pk, 1000 + i, i == 3 ? 1 : 0);
            addEntry(doc, 1, members, 1234567.89, 0);
            addEntry(doc, 2, bank, 0, 1234567.89);
        }
        refreshAccounting();
    }
};

TEST_F(AccountingWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    fillWithLongNames();
    struct Case {
        const char* picture;
        std::function<QDialog*()> make;
    };
    // Each case names the picture to keep and builds its window. Only the documents window needs
    // prepare before it is measured.
    const QList<Case> cases = {
        {"dokumenty_ksiegowe",
         [this] {
             auto* w = new TFDokumentyKsiegowe(*m_ctx);
             w->prepare();
             return w;
         }},
        {"ksiegowanie_auto", [this] { return new TFKsiegowanieAuto(*m_ctx); }},
        {"numery_dok", [this] { return new TFNumeryDok(*m_ctx); }},
        {"kody_dokumentow", [this] { return new TFKodyDokumentow(*m_ctx); }},
        {"konta", [this] { return new TFKonta(*m_ctx); }},
        {"konta_tab", [this] { return new TFKontaTab(*m_ctx); }},
    };
    for (const Case& c : cases) {
        // Each window is owned for one pass of the loop and deleted at the end of it.
        std::unique_ptr<QDialog> window(c.make());
        // The misfits are joined into one string, so a failure lists all of them; an empty string
        // means the window fits.
        EXPECT_EQ(misfitsOnSmallestScreen(*window).join(" | ").toStdString(), "")
            << window->metaObject()->className();
        keepPicture(*window, c.picture);
        // The window is rejected before it is deleted.
        window->reject();
    }
}

} // namespace
} // namespace kzp::test
