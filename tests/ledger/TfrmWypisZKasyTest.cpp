/*
 * Drives the leaving window the way a clerk would: the member is selected in the fund, the window
 * is prepared and shown, a date is typed into its date editor, and then confirm, cancel or Esc
 * decides the outcome. Typing the date alone puts the members cursor into edit. Each test
 * therefore checks both the column stored in CZLONKOWIE and the field held by the cursor, since a
 * later post of the members cursor could still write a date the window dropped.
 */
#include "SmallFundFixture.h"

#include "ledger/TfrmWypisZKasy.h"
#include "support/PolishTyping.h"
#include "widgets/FieldDateEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kzp::test {
namespace {

class LeavingWindow : public SmallFund {
protected:
    // Two neighbours around the member under test let the count going from 3 to 2 show that only
    // the leaver was hidden.
    void SetUp() override
    {
        SmallFund::SetUp();
        openFund();
        addMember("Adamczyk", "Katarzyna", 100);
        member = addMember("Nowak", "Anna", 101);
        addMember("Zając", "Ryszard", 102);
    }

    // Opens the window for the member and types the date as the clerk does.
    void typeDate(TfrmWypisZKasy& w, const QString& date)
    {
        // The fund is reloaded so the cursor sees the members added in SetUp. The member is
        // selected before prepare because the window shows the member the cursor is on, as the
        // name label check confirms.
        refreshFund();
        goToMember(member);
        w.prepare();
        w.show();
        // Focus goes to the date editor first so the typed keys reach it.
        w.dateEdit()->setFocus();
        typeText(w.dateEdit(), date);
    }

    QVariant storedLeavingDate()
    {
        // Reads the first column of the first matching row straight from the table, so it shows
        // only what was actually written, not what the cursor holds.
        return rows("CZLONKOWIE", {"DataWypisuZKasy"}, QStringLiteral("IdentyfikatorPracownika = %1").arg(member))
            .value(0)
            .value(0);
    }

    int member = 0;
};

TEST_F(LeavingWindow, MemberWithNoContributionsLeavesAndDropsOutOfTheList)
{
    TfrmWypisZKasy w(*m_ctx);
    typeDate(w, QStringLiteral("2003-06-30"));
    EXPECT_EQ(w.nameLabel()->text(), QStringLiteral("Anna  Nowak"));
    EXPECT_EQ(w.confirmButton()->toolTip(), QStringLiteral("Wypis z Kasy"));
    EXPECT_TRUE(m_dm->TCzlonkowie.isEditing()) << "typing a date puts the member into edit";
    ASSERT_EQ(m_dm->TCzlonkowie.recordCount(), 3);

    w.confirmButton()->click();

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.outcome(), Leaving::Outcome::Left);
    EXPECT_EQ(storedLeavingDate().toString(), QStringLiteral("2003-06-30"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Dokonano wypisu z kasy"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Uwaga!"));
    // The members list hides those who left.
    EXPECT_EQ(m_dm->TCzlonkowie.recordCount(), 2);
    // A failed locate shows the member is filtered out of the list, not merely passed over.
    EXPECT_FALSE(m_dm->TCzlonkowie.locate(QStringLiteral("IdentyfikatorPracownika"), {member}));
}

TEST_F(LeavingWindow, MemberWithContributionsInTheFundIsToldAndTheDateIsDropped)
{
    // Contributions of 100 and 150 give the member a balance of 250, which the refusal text must
    // carry.
    addContribution(member, "40", 100.0);
    addContribution(member, "20", 150.0);
    TfrmWypisZKasy w(*m_ctx);
    typeDate(w, QStringLiteral("2003-06-30"));
    ASSERT_EQ(m_dm->TCzlonkowie.field("Wklad").asFloat(), 250.0);

    w.confirmButton()->click();

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.outcome(), Leaving::Outcome::NotSettled);
    // The single dialog is the not-settled text built from the 250 balance; no success message is
    // shown.
    EXPECT_EQ(m_dialogs.texts(), QStringList{Leaving::notSettledText(250.0, 0.0)});
    EXPECT_TRUE(storedLeavingDate().isNull());
    // A later "Tak" of the member window cannot store the leaving after all.
    EXPECT_TRUE(m_dm->TCzlonkowie.field("DataWypisuZKasy").isNull());
    // Posts whatever is still pending in the members cursor, as the member window's later save
    // would.
    m_dm->TCzlonkowie.checkBrowseMode();
    EXPECT_TRUE(storedLeavingDate().isNull());
}

TEST_F(LeavingWindow, CancelAndEscDropTheTypedDate)
{
    // Both ways of closing must leave the same state: no edit, no typed date, nothing stored and
    // no dialog.
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "cancel button");
        TfrmWypisZKasy w(*m_ctx);
        typeDate(w, QStringLiteral("2003-06-30"));
        if (byEsc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.cancelButton()->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(m_dm->TCzlonkowie.isEditing());
        EXPECT_TRUE(m_dm->TCzlonkowie.field("DataWypisuZKasy").isNull());
        EXPECT_TRUE(storedLeavingDate().isNull());
        EXPECT_TRUE(m_dialogs.shown().isEmpty());
    }
}

TEST_F(LeavingWindow, ConfirmWithoutADateChangesNothing)
{
    // No date is typed here, so the member never goes into edit and confirming stores nothing and
    // asks nothing.
    refreshFund();
    goToMember(member);
    TfrmWypisZKasy w(*m_ctx);
    w.prepare();
    w.show();
    w.confirmButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(m_dm->TCzlonkowie.isEditing());
    EXPECT_TRUE(storedLeavingDate().isNull());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

} // namespace
} // namespace kzp::test
