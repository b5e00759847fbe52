/*
 * Tests the two statement-choice windows, TFZestawienia and TFZestawieniaSplat, on a fund with two
 * members. The first member has a June contribution and a loan. The second member sits in the
 * second department and has no rows. Every window gets its printer callback from PrintLog, which
 * records each call, the preview flag and the rendered texts. The callback also overwrites the
 * session's processing date and flips the report flag, so tests can check that the window puts
 * both back. Tests call prepare(number) before touching any control, and call release() between
 * statements; after release() the members filter is on again.
 */
#include "StatementFund.h"

#include "ledger/MemberContributionsPage.h"
#include "ledger/MemberLoansPage.h"
#include "ledger/TFCzlonkowie.h"
#include "report/Report.h"
#include "reports/TFZestawienia.h"
#include "reports/TFZestawieniaSplat.h"
#include "widgets/CursorGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "support/PolishTyping.h"

using namespace kzp;
using namespace kzp::test;

namespace {

// Stands in for the print routine: keeps what it was asked to show and renders it.
struct PrintLog {
    // Counts every run of the printer, including runs that throw, because it is incremented before
    // the throw.
    int calls = 0;
    // The second argument of the latest call: true for preview, false for print.
    bool preview = false;
    QStringList texts;
    // When true, the printer throws after it has changed the date and the flag, to check that the
    // window restores them on failure too.
    bool throwing = false;
    DateTriple dateSeen;
    // The report flag as the window had set it on entry to the printer.
    bool flagSeen = false;

    // The returned callback holds this PrintLog, the data module and the session by reference, so
    // all three must outlive the window that stores it.
    MemberStatementChoice::Printer printer(TDM& dm, Session& session)
    {
        return [this, &dm, &session](report::Report& r, bool p) {
            ++calls;
            preview = p;
            flagSeen = dm.reportFlag();
            // Overwriting the date with a clearly different value makes it visible whether the
            // window restores the processing date afterwards.
            session.processingDate = DateTriple::fromValues(1999, 1, 31); // a statement that changes it
            // Flips the flag for the same reason: a window that did not restore it would leave the
            // inverted value behind.
            dm.setReportFlag(!flagSeen);
            if (throwing)
                throw std::runtime_error("drukarka");
            // Rendering happens only on runs that do not throw, so after a throwing run texts
            // still holds the previous run's output.
            texts = allTexts(r.run());
        };
    }
};

class StatementWindows : public StatementFund {
protected:
    void SetUp() override
    {
        StatementFund::SetUp();
        // Member 31 goes into department 1 by default and gets a 30 contribution on 2003-06-10
        // with document "CZERWIEC". The member also gets a loan of 1000 at percent 5, dated
        // 2003-06-02.
        m_a = addMember("Kowalski", "Adam", 31);
        addContribution(m_a, "20", 30, QDate(2003, 6, 10), "P", "L", "CZERWIEC");
        m_loan = addLoan(m_a, {QDate(2003, 6, 2), 1000, 0, 5});
        // The second member is in the second department and has no contributions or loans, so the
        // two members can be told apart in printed texts.
        m_b = addMember("Lis", "Beata", 32, QDate(), m_secondDepartment);
        installRules();
    }

    // Setting the current index alone is not a click. The clicked signal is emitted by hand so the
    // window's click handling runs as it would for a mouse click.
    void clickMember(TFZestawienia& w, int row)
    {
        widgets::CursorGrid* grid = w.membersGrid();
        const QModelIndex index = grid->model()->index(row, 0);
        grid->setCurrentIndex(index);
        Q_EMIT grid->clicked(index);
    }

    int m_a = 0, m_b = 0, m_loan = 0;
    PrintLog m_log;
};

} // namespace

// While any ledger cursor is in edit state, statement windows 1, 5 and 55 must refuse to open,
// with a message naming that cursor.
TEST_F(StatementWindows, OpeningIsRefusedWhileALedgerRowIsTyped)
{
    const struct {
        store::Cursor TDM::*cursor;
        const char* message;
    } cases[] = {{&TDM::TRaty, "Zapisz lub anuluj zmiany w ratach"},
                 {&TDM::TPozyczki, "Zapisz lub anuluj zmiany w parametrach pożyczki"},
                 {&TDM::TWplaty, "Zapisz lub anuluj zmiany w składkach"},
                 {&TDM::TCzlonkowie, "Zapisz lub anuluj zmiany danych członków kasy"}};
    for (const auto& c : cases) {
        // Applies the pointer-to-member from the case to the fixture's data module to reach the
        // cursor under test.
        store::Cursor& cursor = (*m_dm).*(c.cursor);
        // Editing loan parameters first asks a question; the queued Yes answer lets edit() enter
        // edit state.
        if (c.cursor == &TDM::TPozyczki)
            m_dialogs.answer(Dialogs::Yes); // "Pożyczka nie jest spłacona. Czy  zmieniasz parametry pożyczki ?"
        cursor.edit();
        for (int number : {1, 5, 55}) {
            m_dialogs.clear();
            bool opened;
            if (number == 1) {
                TFZestawienia w(*m_ctx, m_log.printer(*m_dm, m_session));
                opened = w.prepare(1);
            } else {
                TFZestawieniaSplat w(*m_ctx, m_log.printer(*m_dm, m_session));
                opened = w.prepare(number);
            }
            EXPECT_FALSE(opened) << c.message;
            EXPECT_EQ(m_dialogs.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(m_dialogs.last().caption, "Kontrola");
        }
        // Cancels the edit so that only one cursor is being edited in each case.
        cursor.cancel();
    }
    m_dialogs.clear();
    TFZestawienia w(*m_ctx, m_log.printer(*m_dm, m_session));
    // With no cursor being edited, number 6 is refused as an unknown statement, with its own
    // message and caption.
    EXPECT_FALSE(w.prepare(6));
    EXPECT_EQ(m_dialogs.last().text, "Nieznany rodzaj wydruku !!!");
    EXPECT_EQ(m_dialogs.last().caption, "Kontrola generowania wydruku.");
}

// Each statement number selects its own list entry: 1, 2, 3, 4 and 7 map to indexes 0 to 4. Each
// number also shows or hides the month panel, the from/to panel and the summary, payments and
// layout boxes.
TEST_F(StatementWindows, EachStatementShowsItsOwnControls)
{
    TFZestawienia w(*m_ctx, m_log.printer(*m_dm, m_session));
    const struct {
        int number;
        int listIndex;
        bool month, summary, payments, layout;
    } cases[] = {{1, 0, true, true, false, false},
                 {2, 1, true, true, false, false},
                 {3, 2, false, true, true, false},
                 {4, 3, true, false, false, false},
                 {7, 4, true, false, false, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(w.prepare(c.number));
        EXPECT_EQ(w.statementList()->currentIndex(), c.listIndex);
        EXPECT_EQ(w.yearEdit()->isHidden(), false);
        // The year edit itself is never hidden. What switches is its parent panel, which is shown
        // exactly when the from/to panel is hidden.
        EXPECT_EQ(!w.yearEdit()->parentWidget()->isHidden(), c.month) << c.number;
        EXPECT_EQ(!w.fromEdit()->parentWidget()->isHidden(), !c.month) << c.number;
        EXPECT_EQ(!w.summaryBox()->isHidden(), c.summary) << c.number;
        EXPECT_EQ(!w.paymentsBox()->isHidden(), c.payments) << c.number;
        EXPECT_EQ(!w.layoutBox()->isHidden(), c.layout) << c.number;
        EXPECT_EQ(!w.textsButton()->isHidden(), c.layout) << c.number;
        // Released between cases so that each prepare() starts from the window's initial state.
        w.release();
    }
    ASSERT_TRUE(w.prepare(7));
    EXPECT_EQ(w.titleLabel()->text(), QStringLiteral(" Potwierdzenie salda na koniec miesiąca :  "));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" KZP     KZP przy ZM Beskid"));
    // Changing the list changes the controls.
    w.statementList()->setCurrentIndex(2);
    EXPECT_FALSE(w.paymentsBox()->isHidden());
    EXPECT_EQ(w.selection().number, 3);
    // The default period comes from the processing date 2003-06-30. It runs from the first of that
    // month to that date, so the year is 2003 and the month is "czerwiec".
    EXPECT_EQ(w.fromEdit()->date(), QDate(2003, 6, 1));
    EXPECT_EQ(w.toEdit()->date(), QDate(2003, 6, 30));
    EXPECT_EQ(w.yearEdit()->value(), 2003);
    EXPECT_EQ(w.monthList()->currentText(), "czerwiec");
}

TEST_F(StatementWindows, ChosenMemberOrDepartmentIsRequiredThenThePreviewShowsOnlyThem)
{
    m_dm->TCzlonkowie.setFiltered(true);
    TFZestawienia w(*m_ctx, m_log.printer(*m_dm, m_session));
    ASSERT_TRUE(w.prepare(1));
    // prepare() turns the members filter off so that members who left can be chosen; the end of
    // the test checks that release() turns it back on.
    EXPECT_FALSE(m_dm->TCzlonkowie.isFiltered()) << "members who left can be chosen";
    // The grid stays disabled and the search hidden until the one-member button is chosen.
    EXPECT_FALSE(w.membersGrid()->isEnabled());
    EXPECT_TRUE(w.searchPanel()->isHidden());

    w.peopleButton(1)->click();
    EXPECT_TRUE(w.membersGrid()->isEnabled());
    EXPECT_FALSE(w.searchPanel()->isHidden());
    // Preview without a chosen member shows a dialog and never reaches the printer.
    w.previewButton()->click();
    EXPECT_EQ(m_log.calls, 0);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Proszę wybrać pracownika !!!"));
    // Row 1 of the grid is Beata Lis, as the memberId check on the next line confirms.
    clickMember(w, 1);
    EXPECT_EQ(w.memberId(), m_b);
    w.previewButton()->click();
    ASSERT_EQ(m_log.calls, 1);
    EXPECT_TRUE(m_log.preview);
    EXPECT_TRUE(m_log.texts.contains("Lis Beata"));
    EXPECT_FALSE(m_log.texts.contains("Kowalski Adam"));

    m_dialogs.clear();
    // Button 2 chooses a department: the department list appears and the member grid is disabled
    // again.
    w.peopleButton(2)->click();
    EXPECT_FALSE(w.departmentList()->isHidden());
    EXPECT_FALSE(w.membersGrid()->isEnabled());
    // Clearing the list and clicking button 2 again leaves no department chosen, so printing is
    // refused.
    w.departmentList()->setCurrentIndex(-1);
    w.peopleButton(2)->click();
    w.printButton()->click();
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Proszę wybrać dział!!!"));
    w.departmentList()->setCurrentIndex(0);
    // Setting the index alone does not choose the department. The activated signal is emitted as a
    // user choice would emit it. Department 0 is the one that holds Kowalski.
    Q_EMIT w.departmentList()->activated(0);
    w.printButton()->click();
    ASSERT_EQ(m_log.calls, 2);
    EXPECT_FALSE(m_log.preview);
    EXPECT_TRUE(m_log.texts.contains("Kowalski Adam"));
    EXPECT_FALSE(m_log.texts.contains("Lis Beata"));
    EXPECT_TRUE(m_log.texts.contains(QStringLiteral("Dział : OG Dział ogólny")));

    // The search moves the list to the nearest surname.
    w.peopleButton(1)->click();
    // Typing "Li" moves the members cursor to the nearest surname, Lis.
    typeText(w.searchEdit(), "Li");
    EXPECT_EQ(m_dm->TCzlonkowie.field("Nazwisko").asString(), "Lis");
    w.release();
    EXPECT_TRUE(m_dm->TCzlonkowie.isFiltered()) << "the members list's filter comes back";
}

// For statement 3 the printer must see the report flag raised. After each click, the processing
// date and the flag must be back as they were, also when the printer throws.
TEST_F(StatementWindows, ProcessingDateAndReportFlagComeBackAlsoWhenPrintingFails)
{
    TFZestawienia w(*m_ctx, m_log.printer(*m_dm, m_session));
    ASSERT_TRUE(w.prepare(3));
    const DateTriple date = m_session.processingDate;
    for (bool throwing : {false, true}) {
        m_log.throwing = throwing;
        m_dm->setReportFlag(false);
        w.previewButton()->click();
        EXPECT_TRUE(m_log.flagSeen) << "Z3 runs with the report flag raised";
        EXPECT_EQ(m_session.processingDate, date);
        EXPECT_FALSE(m_dm->reportFlag());
    }
    // Two calls: the throwing run is counted as well.
    EXPECT_EQ(m_log.calls, 2);
    // A period that ends before it starts is sent back to the clerk.
    m_log.throwing = false;
    // A period from the 20th to the 19th is reversed, so no print happens and the dialog shows
    // PeriodReversed.
    w.fromEdit()->setDate(QDate(2003, 6, 20));
    w.toEdit()->setDate(QDate(2003, 6, 19));
    w.previewButton()->click();
    EXPECT_EQ(m_log.calls, 2);
    EXPECT_EQ(m_dialogs.last().text, MemberStatementChoice::PeriodReversed);
    w.toEdit()->setDate(QDate(2003, 6, 20));
    w.previewButton()->click();
    EXPECT_EQ(m_log.calls, 3) << "a one-day period is fine";
    // The year and month chosen decide the period of the month statements.
    w.statementList()->setCurrentIndex(1);
    w.yearEdit()->setValue(2002);
    w.monthList()->setCurrentIndex(1);
    const StatementSelection s = w.selection();
    EXPECT_EQ(s.periodStart, DateTriple::fromValues(2002, 2, 1));
    EXPECT_EQ(s.periodEnd, DateTriple::fromValues(2002, 2, 28));
}

// The statement buttons on the member card stay disabled until openers are set. The general button
// opens number 1 through the first opener. The Z5 loan button and the Z55 contribution button pass
// 5 and 55 to the second opener.
TEST_F(StatementWindows, MemberCardOpensTheStatementWindows)
{
    TFCzlonkowie card(*m_ctx, *m_rules);
    EXPECT_FALSE(card.statementsButton()->isEnabled());
    EXPECT_FALSE(card.loansPage()->statementZ5Button()->isEnabled());
    QList<int> statements, oneMember;
    card.setStatementOpeners([&](int n) { statements << n; }, [&](int n) { oneMember << n; });
    ASSERT_TRUE(card.statementsButton()->isEnabled());
    card.statementsButton()->click();
    card.loansPage()->statementZ5Button()->click();
    card.contributionsPage()->statementZ55Button()->click();
    EXPECT_EQ(statements, QList<int>{1});
    EXPECT_EQ(oneMember, (QList<int>{5, 55}));
}

TEST_F(StatementWindows, RepaymentAndContributionWindowPrintsTheCurrentLoanAndPeriod)
{
    // The window reads the member from the row the members cursor stands on, so Kowalski is
    // located first.
    ASSERT_TRUE(m_dm->TCzlonkowie.locate("IdentyfikatorPracownika", {m_a}));
    TFZestawieniaSplat w(*m_ctx, m_log.printer(*m_dm, m_session));
    ASSERT_TRUE(w.prepare(5));
    EXPECT_EQ(w.nameLabel()->text(), "Kowalski Adam");
    EXPECT_EQ(w.titleLabel()->text(), QStringLiteral("Spłata pożyczki"));
    // Statement 5 has no period, so the period panel stays hidden.
    EXPECT_TRUE(w.periodPanel()->isHidden());
    w.previewButton()->click();
    ASSERT_EQ(m_log.calls, 1);
    // The loan of 1000 at percent 5 is printed as 1 050,00 zł, which is 1000 × 1.05.
    EXPECT_TRUE(m_log.texts.contains(QStringLiteral("1 050,00 zł")));
    EXPECT_TRUE(m_log.texts.contains("( Z5 )"));

    // Statement 55 is period based; its defaults run from the first of the processing month to the
    // processing date.
    ASSERT_TRUE(w.prepare(55));
    EXPECT_EQ(w.titleLabel()->text(), QStringLiteral("Wykaz wkładów w wybranym okresie"));
    EXPECT_FALSE(w.periodPanel()->isHidden());
    EXPECT_EQ(w.fromEdit()->date(), QDate(2003, 6, 1));
    EXPECT_EQ(w.toEdit()->date(), QDate(2003, 6, 30));
    w.printButton()->click();
    ASSERT_EQ(m_log.calls, 2);
    EXPECT_FALSE(m_log.preview);
    // The contribution dated 2003-06-10 is inside 1 to 30 June. Ending the period on the 9th
    // leaves it out.
    EXPECT_TRUE(m_log.texts.contains("CZERWIEC"));
    w.toEdit()->setDate(QDate(2003, 6, 9));
    w.printButton()->click();
    EXPECT_FALSE(m_log.texts.contains("CZERWIEC"));
    // An end of 31 May is before the 1 June start. The print is refused, so the count stays at 3.
    w.toEdit()->setDate(QDate(2003, 5, 31));
    w.printButton()->click();
    EXPECT_EQ(m_log.calls, 3);
    EXPECT_EQ(m_dialogs.last().text, MemberStatementChoice::PeriodReversed);
    // The processing date is still 2003-06-30, although each print overwrote it with 1999-01-31.
    EXPECT_EQ(m_session.processingDate, DateTriple::fromValues(2003, 6, 30));
}
