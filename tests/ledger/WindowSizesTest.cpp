// The member ledger's windows fit a 1024 x 768 screen whole, with every control reachable.
#include "SmallFundFixture.h"

#include "cycle/TFInicjacja.h"
#include "hr/RegisterWriter.h"
#include "ledger/TFCzlonkowie.h"
#include "ledger/TFKadry.h"
#include "ledger/TFPozyczkiZyrowane.h"
#include "ledger/TfrmWypisZKasy.h"
#include "support/WindowFit.h"

#include <QDir>

namespace kzp::test {
namespace {

using LedgerWindowSizes = SmallFund;

TEST_F(LedgerWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    // The HR folder must exist and hold a register file with one person before the fund opens, so
    // the HR register window has a row to lay out.
    FundSetup setup;
    setup.hrFolder = QStringLiteral("kadry");
    QDir().mkpath(path("kadry"));
    hr::Employee person;
    person.NumerPracownika = 310;
    person.Nazwisko = QStringLiteral("Łukasik");
    person.Imie1 = QStringLiteral("Halina");
    QString error;
    ASSERT_TRUE(hr::RegisterWriter().write(path("kadry/KADRY.DB"), {person}, &error)) << error.toStdString();
    openFund(setup);
    const int member = addMember("Kowalski", "Jan", 101);
    // A loan of a second member that also names this member, so the guaranteed-loans window has
    // content to lay out.
    addLoan(addMember("Nowak", "Anna", 102), 1000.0, member);
    refreshFund();
    goToMember(member);

    // The member card and the HR register report whether preparing succeeded, and a failure stops
    // the test because measuring an unprepared window proves nothing.
    TFCzlonkowie card(*m_ctx, *m_rules);
    ASSERT_TRUE(card.prepare());
    // Comparing the joined misfits with an empty string makes a failure print every control that
    // does not fit, not just a count.
    EXPECT_EQ(misfitsOnSmallestScreen(card).join(" | ").toStdString(), "") << "member card";
    keepPicture(card, "czlonkowie");

    TFPozyczkiZyrowane guaranteed(*m_ctx);
    guaranteed.prepare(member, QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(misfitsOnSmallestScreen(guaranteed).join(" | ").toStdString(), "") << "Pożyczki żyrowane";
    keepPicture(guaranteed, "pozyczki_zyrowane");

    TFKadry hrRegister(*m_ctx);
    ASSERT_TRUE(hrRegister.prepare());
    EXPECT_EQ(misfitsOnSmallestScreen(hrRegister).join(" | ").toStdString(), "") << "HR register";
    keepPicture(hrRegister, "kadry");

    TfrmWypisZKasy leaving(*m_ctx);
    leaving.prepare();
    EXPECT_EQ(misfitsOnSmallestScreen(leaving).join(" | ").toStdString(), "") << "leaving";
    keepPicture(leaving, "wypis");

    TFInicjacja initial(*m_ctx);
    initial.prepare();
    EXPECT_EQ(misfitsOnSmallestScreen(initial).join(" | ").toStdString(), "") << "initial generation";
    keepPicture(initial, "inicjacja");
}

} // namespace
} // namespace kzp::test
