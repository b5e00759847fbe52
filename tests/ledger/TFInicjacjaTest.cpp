/*
 * Tests the opening-generation window and the InitialGeneration engine against a small fund,
 * reading back the WPLATY rows whose document number is 'Inicjacja'. Each test opens the fund,
 * adds members, builds the window on the shared context and calls prepare before pressing the add
 * button. It then checks the rows written, the dialogs recorded by m_dialogs, and that
 * batch.initialGeneration in the context is false again after the run. Cases cover a normal pass,
 * a repeat pass, closed months, missing rights, a pending member edit, a fund without entry fee, a
 * failing write, a full disk and floating-point rounding.
 */
#include "SmallFundFixture.h"

#include "cycle/TFInicjacja.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <QDateEdit>
#include <QPushButton>

namespace kzp::test {
namespace {

class InitialGenerationWindow : public SmallFund {
protected:
    // Members: one without any row, one with contributions of 0.01, one with an entry fee of 0.01,
    // one with both, one who left.
    void addMembers()
    {
        // addMember returns the member's id; the fields below keep it so expected rows can be
        // compared with IdentyfikatorPracownika.
        fresh = addMember("Adamczyk", "Katarzyna", 101);
        smallContribution = addMember("Dudek", "Grzegorz", 102);
        addContribution(smallContribution, "20", 0.01);
        smallEntryFee = addMember("Król", "Dorota", 103);
        addContribution(smallEntryFee, "10", 0.01);
        paidUp = addMember("Mazur", "Barbara", 104);
        // With nonzero amounts under both codes this member gets no generated row in any test.
        addContribution(paidUp, "10", 50.0);
        addContribution(paidUp, "40", 120.0);
        // The extra argument gives a leaving date; with the default leaving filter this member is
        // hidden from the list.
        left = addMember("Żak", "Wiesław", 105, QDate(2003, 3, 31));
        refreshFund();
    }

    // Operation and amount of each row the generation wrote, by member.
    QList<QVariantList> generated()
    {
        // Filtering on the document number keeps the contributions added by addMembers out;
        // expected lists compare in order, so they follow the order in which the rows come back.
        return rows("WPLATY", {"IdentyfikatorPracownika", "Operacja", "Kwota"}, "\"NrDokumentu\" = 'Inicjacja'");
    }

    // All stay zero until addMembers runs.
    int fresh = 0, smallContribution = 0, smallEntryFee = 0, paidUp = 0, left = 0;
};

TEST_F(InitialGenerationWindow, WritesOpeningContributionsAndEntryFeesAndSumsTheFees)
{
    openFund();
    addMembers();
    // Everyone, those who left included, is walked.
    m_rules->setLeavingFilter(false);
    // Positions the list on a member so the test can check afterwards that the cursor did not
    // move.
    goToMember(paidUp);
    TFInicjacja w(*m_ctx);
    w.prepare();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inicjacja wpisowego"));
    // Checked before the date is changed, so it is the value prepare sets.
    EXPECT_EQ(w.dateEdit()->date(), QDate(2003, 6, 30)) << "the processing date to start with";
    w.dateEdit()->setDate(QDate(2003, 6, 1));
    w.addButton()->click();

    // Trace: the fresh member has no rows and gets a zero row under 40 and the 50.0 fee under 10.
    // The 0.01 under 20 keeps a zero row from the second member, and the 0.01 under 10 keeps a fee
    // from the third. The member who left gets nothing even though the filter shows them. Two fees
    // of 50 give the 100 in the summary.
    EXPECT_EQ(generated(), (QList<QVariantList>{{fresh, "40", 0.0},
                                                {fresh, "10", 50.0},
                                                {smallContribution, "10", 50.0},
                                                {smallEntryFee, "40", 0.0}}));
    const QList<QVariantList> details =
        rows("WPLATY", {"DataOperacji", "Status", "Forma", "KtoZmienil"}, "\"NrDokumentu\" = 'Inicjacja'");
    for (const QVariantList& row : details)
        EXPECT_EQ(row, (QVariantList{"2003-06-01", "Z", "L", QVariant()}));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Wygenerowano : \n\nWpisowe na kwotę :100 zł.\n"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("       Generowanie  * rat i składek *  "));
    EXPECT_FALSE(m_ctx->batch.initialGeneration);
    EXPECT_TRUE(w.isVisible()) << "the window stays open";
    // The member list stays where the clerk left it, and shows the new balances.
    EXPECT_EQ(m_dm->TCzlonkowie.field("IdentyfikatorPracownika").asInt(), paidUp);
    goToMember(fresh);
    EXPECT_EQ(m_dm->TCzlonkowie.field("Wpisowe").asFloat(), 50.0);

    // A second pass adds zero opening rows again where the balance is still 0, no entry fee.
    m_dialogs.clear();
    w.addButton()->click();
    EXPECT_EQ(generated().size(), 6);
    EXPECT_EQ(generated().mid(4), (QList<QVariantList>{{fresh, "40", 0.0}, {smallEntryFee, "40", 0.0}}));
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Wygenerowano : \n\nWpisowe na kwotę :0 zł.\n"));
}

TEST_F(InitialGenerationWindow, AClosedMonthIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        QDate closedUntil;
        QDate picked;
    };
    // The first case picks a day after the closing date and is still refused, so a closed
    // processing month alone is enough. The other two refuse a day inside a closed month and the
    // closing day itself.
    const Case cases[] = {
        {"processing month closed", QDate(2003, 6, 30), QDate(2003, 7, 1)},
        {"picked day in a closed month", QDate(2003, 5, 31), QDate(2003, 5, 15)},
        {"picked day is the closing day", QDate(2003, 5, 31), QDate(2003, 5, 31)},
    };
    FundSetup setup;
    openFund(setup);
    addMembers();
    TFInicjacja w(*m_ctx);
    w.prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same prepared window is reused, so each case changes the closing date directly on
        // the fund cursor and posts it before clicking.
        store::Cursor& fund = m_dm->TKasy;
        fund.edit();
        fund.setValue("DataZamkniecia", c.closedUntil);
        fund.post();
        // Cleared so that the size check counts only this case's dialog.
        m_dialogs.clear();
        w.dateEdit()->setDate(c.picked);
        w.addButton()->click();
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text,
                  QStringLiteral("Miesiąc jest zamknięty ! Niemożliwe generowanie rat dla  wcześniejszej  daty!!!"));
        EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(generated().isEmpty());
    }
}

TEST_F(InitialGenerationWindow, RefusedWithoutTheUpdateRightAndWhileAMemberIsEdited)
{
    openFund();
    addMembers();
    TFInicjacja w(*m_ctx);
    w.prepare();

    m_session.currentUser.rights[RightUpdate] = false; // browsing only
    w.addButton()->click();
    // The main window's refusal of a command, as for the payroll import.
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Nie masz uprawnień do aktualizacji !!!"});
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola użytkowników."));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(generated().isEmpty());

    m_session.currentUser.rights[RightUpdate] = true;
    m_dialogs.clear();
    goToMember(fresh);
    // Leaves the member cursor in Edit; the generation must refuse without posting or cancelling
    // the typed change.
    m_dm->TCzlonkowie.edit();
    m_dm->TCzlonkowie.setValue("Imie", "Kasia");
    w.addButton()->click();
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Zapisz lub anuluj zmiany w Członkach kasy!!!"});
    EXPECT_TRUE(generated().isEmpty());
    EXPECT_EQ(m_dm->TCzlonkowie.state(), store::Cursor::State::Edit) << "the typed change is left alone";
    EXPECT_EQ(m_dm->TCzlonkowie.field("Imie").asString(), "Kasia");
}

TEST_F(InitialGenerationWindow, FundWithoutEntryFeeGetsOnlyOpeningRows)
{
    FundSetup setup;
    // With no entry fee, no row under 10 is written; the leaving filter keeps its default here.
    setup.entryFee = 0.0;
    openFund(setup);
    addMembers();
    TFInicjacja w(*m_ctx);
    w.prepare();
    w.addButton()->click();
    // Members who left are hidden by the list and get nothing.
    EXPECT_EQ(generated(), (QList<QVariantList>{{fresh, "40", 0.0}, {smallEntryFee, "40", 0.0}}));
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Wygenerowano : \n\nWpisowe na kwotę :0 zł.\n"));
}

TEST_F(InitialGenerationWindow, ARowThatCannotBeWrittenEndsTheWalkKeepingTheRowsBefore)
{
    openFund();
    addMembers();
    int posts = 0;
    bool batchDuringWrite = false;
    // The hook captures whether the batch flag is set during writes and throws on the third post.
    // That post is the second member's fee, after the fresh member's two rows.
    m_dm->TWplatyRob.beforePost = [&](store::Cursor&) {
        batchDuringWrite = m_ctx->batch.initialGeneration;
        if (++posts == 3)
            throw store::StoreError(10, QStringLiteral("disk I/O error"));
    };
    TFInicjacja w(*m_ctx);
    w.prepare();
    w.addButton()->click();
    // The lambda captures locals by reference, so it is removed before they go out of scope.
    m_dm->TWplatyRob.beforePost = nullptr;

    EXPECT_TRUE(batchDuringWrite);
    EXPECT_FALSE(m_ctx->batch.initialGeneration);
    // Rows posted before the failure stay, and the walk stops there without a summary.
    EXPECT_EQ(generated(), (QList<QVariantList>{{fresh, "40", 0.0}, {fresh, "10", 50.0}}));
    ASSERT_EQ(m_dialogs.shown().size(), 1) << "no summary after an error";
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("disk I/O error"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Błąd przegrania!!! !!!"));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
}

} // namespace
} // namespace kzp::test

namespace kzp::test {
namespace {

// On a full disk the engine rolls the whole generation back: the clerk is told, in Polish, that
// the disk is full and which fund's file it was, and nothing of the generation stays.
TEST_F(InitialGenerationWindow, AFullDiskIsToldWithTheFundAndLeavesNothing)
{
    openFund();
    // Enough members that the generation needs more pages than the capped database can take.
    for (int i = 0; i < 300; ++i)
        addMember(QStringLiteral("Nowicki%1").arg(i), QStringLiteral("Adam"), 200 + i);
    refreshFund();
    const QString schema = m_db.schemaFor(path("Kas1"));
    store::Statement pages = m_db.prepare(QStringLiteral("PRAGMA %1.page_count").arg(schema));
    pages.step();
    // SQLite's max_page_count set to the current page_count means any write that needs a new page
    // fails as a full database.
    m_db.exec(QStringLiteral("PRAGMA %1.max_page_count = %2").arg(schema).arg(pages.int64(0)));

    TFInicjacja w(*m_ctx);
    w.prepare();
    w.addButton()->click();

    EXPECT_TRUE(generated().isEmpty());
    ASSERT_EQ(m_dialogs.shown().size(), 1) << m_dialogs.texts().join('|').toStdString();
    const QString text = m_dialogs.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Brak miejsca na dysku"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("kasa Kas1"))) << text.toStdString();
    // The engine's own message must not reach the clerk, only the Polish text.
    EXPECT_FALSE(text.contains(QStringLiteral("cannot commit"))) << text.toStdString();
    EXPECT_FALSE(m_ctx->batch.initialGeneration);
}

TEST_F(InitialGenerationWindow, ABalanceThatIsZeroToTheGroszCountsAsZero)
{
    openFund();
    // 0.1 + 0.2 - 0.3 is not exactly 0 in floating point.
    const int refunded = addMember("Sikora", "Teresa", 120);
    addContribution(refunded, "20", 0.1);
    addContribution(refunded, "20", 0.2);
    addContribution(refunded, "50", 0.3);
    addContribution(refunded, "10", 0.1);
    addContribution(refunded, "10", 0.2);
    addContribution(refunded, "10", -0.3);
    refreshFund();
    // Runs the engine directly, without the window or its dialogs.
    InitialGeneration generation(*m_ctx);
    const InitialGeneration::Result result = generation.run(QDate(2003, 6, 30));
    EXPECT_TRUE(result.completed);
    // Each code's sums land within a grosz of zero yet not on it, and the member still gets the
    // zero row under 40 and the 50.0 fee under 10.
    EXPECT_EQ(generated(), (QList<QVariantList>{{refunded, "40", 0.0}, {refunded, "10", 50.0}}));
}

} // namespace
} // namespace kzp::test
