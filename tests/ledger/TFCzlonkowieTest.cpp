/*
 * Drives the member card window TFCzlonkowie from the outside, as a clerk would, against a small
 * fund with four members, one of whom has left. openCard opens the fund, adds the members,
 * prepares and shows the window. Tests then type into field editors, pick list rows, press
 * navigator buttons or keys and switch pages. The results are read back from the data module's
 * cursors, from stored table rows through rows(), and from the dialogs that m_dialogs records and
 * answers from queued replies. Many cases check that a pending edit on one cursor blocks page
 * changes, member moves, panel switches or closing until it is stored or dropped.
 */
#include "SmallFundFixture.h"

#include "common/BankAccount.h"
#include "ledger/MemberContributionsPage.h"
#include "ledger/MemberLoansPage.h"
#include "ledger/MemberPersonalPage.h"
#include "ledger/TFCzlonkowie.h"
#include "ledger/TFPozyczkiZyrowane.h"
#include "support/PolishTyping.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/CursorTableModel.h"
#include "widgets/FieldCheckBox.h"
#include "widgets/FieldDateEdit.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/FieldLookupCombo.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

namespace kzp::test {
namespace {

using Nav = widgets::CursorNavigator;

class MemberCard : public SmallFund {
protected:
    // The leaving date on Wróbel makes the card's default filter hide him, so the grid starts with
    // three rows.
    void openCard(const FundSetup& setup = FundSetup{})
    {
        openFund(setup);
        kowalski = addMember("Kowalski", "Jan", 101);
        nowak = addMember("Nowak", "Anna", 102);
        zak = addMember("Żak", "Wiesław", 103);
        left = addMember("Wróbel", "Stanisław", 104, QDate(2003, 3, 31));
        refreshFund();
        window = std::make_unique<TFCzlonkowie>(*m_ctx, *m_rules);
        // A failed prepare prints the dialog texts it showed, which are the only clue to why it
        // failed.
        ASSERT_TRUE(window->prepare()) << m_dialogs.texts().join('|').toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Dialogs from opening are dropped so every test counts only its own.
        m_dialogs.clear();
    }

    void TearDown() override
    {
        // The window is built on m_rules and the context, so it is destroyed before
        // SmallFund::TearDown resets the rules.
        window.reset();
        SmallFund::TearDown();
    }

    // Types into a field editor as a user does and confirms it.
    static void type(widgets::FieldLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting everything first makes the typed text replace the field's value instead of
        // being added to it.
        edit->selectAll();
        typeText(edit, text);
        // commit passes the text to the field, and a false result means the field refused it.
        ASSERT_TRUE(edit->commit());
    }

    // Picks the list row whose key is `key`, as a click in the open list does.
    static void pick(widgets::FieldLookupCombo* combo, const QString& keyField, const QVariant& key)
    {
        widgets::CursorTableModel* list = combo->listModel();
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->fieldValue(r, keyField) == key) {
                // Emitting activated with the model row does what a click in the open list does,
                // without opening the popup.
                Q_EMIT combo->activated(r);
                return;
            }
        }
        FAIL() << "no list row with " << key.toString().toStdString();
    }

    static QStringList listTexts(widgets::FieldLookupCombo* combo, const QString& field)
    {
        QStringList texts;
        for (int r = 0; r < combo->listModel()->rowCount(); ++r)
            texts << combo->listModel()->fieldValue(r, field).toString();
        return texts;
    }

    int kowalski = 0, nowak = 0, zak = 0, left = 0;
    std::unique_ptr<TFCzlonkowie> window;
};

TEST_F(MemberCard, OpensOnTheFundWithItsCaptionFilterAndLists)
{
    openCard();
    TFCzlonkowie& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KZP przy ZM Beskid"));
    // The card fits the 900 x 650 it is made with, every page.
    EXPECT_EQ(w.size(), QSize(900, 650));
    // The width of 880 leaves room inside the 900-pixel window for the tab frame around each page.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(w.pages()->widget(i)->minimumSizeHint().width(), 880) << i;
    EXPECT_EQ(w.pages()->tabText(0), QStringLiteral("Dane osobowe ..."));
    EXPECT_EQ(w.pages()->tabText(1), QStringLiteral("Pożyczki/Spłata ..."));
    EXPECT_EQ(w.pages()->tabText(2), QStringLiteral("Wkłady/Wpisowe ..."));
    // Members who left are hidden and the label under the list is empty.
    EXPECT_TRUE(m_dm->TCzlonkowie.isFiltered());
    // Four members exist and the default filter hides Wróbel, who has left.
    EXPECT_EQ(w.membersGrid()->model()->rowCount(), 3);
    EXPECT_EQ(w.filterLabel()->text(), QString());
    EXPECT_EQ(w.membersGrid()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dział:"));
    EXPECT_EQ(w.membersGrid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Nr Prac."));
    // The code lists offer what a clerk may type by hand.
    const QStringList operations = listTexts(w.contributionsPage()->operation(), "Operacja");
    // "30" and "XX" are codes a clerk may not type by hand, so the card's list leaves them out
    // while "20" stays.
    EXPECT_FALSE(operations.contains("30"));
    EXPECT_FALSE(operations.contains("XX"));
    EXPECT_TRUE(operations.contains("20"));
    EXPECT_FALSE(listTexts(w.contributionsPage()->form(), "Forma").contains("-"));
    EXPECT_FALSE(listTexts(w.loansPage()->repaymentForm(), "Forma").contains("-"));
    EXPECT_FALSE(w.statementsButton()->isEnabled());

    w.reject();
    EXPECT_FALSE(w.isVisible());
    // release takes down what prepare set up. After it TOperacje must hold all 6 codes unfiltered
    // and the rules' label hook must be empty.
    w.release();
    // Closed, the lists show every code again and the rules have no window to call.
    m_dm->TOperacje.refresh();
    EXPECT_EQ(m_dm->TOperacje.recordCount(), 6);
    EXPECT_FALSE(m_dm->TOperacje.isFiltered());
    EXPECT_FALSE(m_dm->TForma.isFiltered());
    EXPECT_FALSE(m_rules->hooks().setFunctionLabel);
}

TEST_F(MemberCard, BothGuarantorListsCutNamesAtTheSameWidth)
{
    openFund();
    // The surname has 28 characters, longer than the 20 the guarantor lists keep.
    const int longName = addMember("Konstantynopolitańczykiewicz", "Bartłomiej", 105);
    refreshFund();
    window = std::make_unique<TFCzlonkowie>(*m_ctx, *m_rules);
    ASSERT_TRUE(window->prepare());
    MemberLoansPage* loans = window->loansPage();
    const auto shownName = [&](widgets::FieldLookupCombo* combo) {
        widgets::CursorTableModel* list = combo->listModel();
        // A null list model ends the loop at once, so the lambda returns "<not listed>" instead of
        // crashing.
        for (int r = 0; list && r < list->rowCount(); ++r)
            if (list->fieldValue(r, "IdentyfikatorPracownika") == QVariant(longName))
                return list->fieldValue(r, "NazwiskoImie_calc").toString();
        return QStringLiteral("<not listed>");
    };
    EXPECT_EQ(shownName(loans->guarantor1()), QStringLiteral("Konstantynopolitańcz")); // 20 characters
    EXPECT_EQ(shownName(loans->guarantor2()), shownName(loans->guarantor1()));
}

TEST_F(MemberCard, InterestPanelAndOddInstallmentFollowTheFund)
{
    openCard();
    const struct {
        double percent;
        int kiedyInnaRata;
        bool interestShown;
        bool firstShown;
        const char* percentText;
    } cases[] = {{5.0, 0, true, true, "5  %"}, {0.0, 0, false, true, "0  %"}, {2.5, 1, true, false, "2,5  %"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // The window is released before the fund row changes, so the following prepare reads the
        // new rate and installment setting.
        window->release();
        store::Cursor& fund = m_dm->TKasy;
        fund.edit();
        fund.setValue("Procent", c.percent);
        fund.setValue("KiedyInnaRata", c.kiedyInnaRata);
        fund.post();
        ASSERT_TRUE(window->prepare());
        MemberLoansPage* p = window->loansPage();
        window->setPage(TFCzlonkowie::LoansPage);
        EXPECT_EQ(p->interestPanel()->isVisible(), c.interestShown);
        EXPECT_EQ(p->percentLabel()->text(), QString::fromUtf8(c.percentText));
        EXPECT_EQ(p->rataPierwsza()->isVisible(), c.firstShown);
        EXPECT_EQ(p->rataPierwszaLabel()->isVisible(), c.firstShown);
        EXPECT_EQ(p->ostatniaRata()->isVisible(), !c.firstShown);
        EXPECT_EQ(p->ostatniaRataLabel()->text(), QStringLiteral("Ostatnia rata"));
    }
}

// The interest and the total of a loan follow the amount while it is typed, before storing, so
// the clerk can check the plan against the total.
TEST_F(MemberCard, LoanTotalsFollowTheAmountWhileItIsTyped)
{
    openCard();
    goToMember(nowak);
    window->setPage(TFCzlonkowie::LoansPage);
    MemberLoansPage* p = window->loansPage();
    auto* odsetki = p->interestPanel()->findChild<widgets::FieldLineEdit*>("Odsetki");
    auto* razem = p->interestPanel()->findChild<widgets::FieldLineEdit*>("RazemKwota");
    ASSERT_NE(odsetki, nullptr);
    ASSERT_NE(razem, nullptr);
    ASSERT_TRUE(p->loansNavigator()->trigger(Nav::Insert)) << m_dialogs.texts().join('|').toStdString();
    // 1000 at the fund's 5 % gives 50,00 of interest and 1050,00 in all. Only the end of the total
    // is checked because the thousands separator is not fixed here.
    type(p->kwotaPozyczki(), QStringLiteral("1000"));
    ASSERT_EQ(m_dm->TPozyczki.state(), store::Cursor::State::Insert);
    EXPECT_EQ(odsetki->text(), QStringLiteral("50,00"));
    EXPECT_TRUE(razem->text().endsWith(QStringLiteral("050,00"))) << razem->text().toStdString();
    // Retyping the amount recomputes at once: 200 gives 10,00 of interest and 210,00 in all.
    type(p->kwotaPozyczki(), QStringLiteral("200"));
    EXPECT_EQ(odsetki->text(), QStringLiteral("10,00"));
    EXPECT_EQ(razem->text(), QStringLiteral("210,00"));
    m_dm->TPozyczki.cancel();
}

TEST_F(MemberCard, FundThatCannotBeOpenedShowsItsMessageAndNoWindow)
{
    openFund();
    // A second fund whose folder was never made.
    store::Cursor& fund = m_dm->TKasy;
    // The appended fund has no folder, so the card cannot open it.
    fund.append();
    fund.setValue("NazwaKasy", QStringLiteral("Kasa bez folderu"));
    fund.setValue("RodzajKasy", "K");
    fund.post();
    m_dialogs.clear();
    TFCzlonkowie w(*m_ctx, *m_rules);
    // showForFund reports the failure, shows exactly one message and never shows the window.
    EXPECT_EQ(w.showForFund(), TFCzlonkowie::FundNotOpened);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Brak folderu danej kasy !!!"));
}

TEST_F(MemberCard, PageChangeWithUnsavedChangesGoesBackToTheirPage)
{
    openCard();
    const int loan = addLoan(nowak, 1000.0);
    refreshFund();
    goToMember(nowak);
    store::Cursor& loans = m_dm->TPozyczki;
    ASSERT_TRUE(loans.locate("Identyfikator", {loan}));

    struct Case {
        const char* name;
        std::function<void()> start;
        TFCzlonkowie::Page target;
        TFCzlonkowie::Page back;
        const char* message;
    };
    // Each case opens a pending change on one page and then asks for another page. The card must
    // stay on the page of the change and name that change in a "Kontrola" message.
    const Case cases[] = {
        {"loan changed",
         [&] {
             m_dialogs.answer(Dialogs::Yes); // the loan is not repaid: change it anyway
             loans.edit();
         },
         TFCzlonkowie::ContributionsPage, TFCzlonkowie::LoansPage, "Zapisz lub anuluj zmiany w parametrach pożyczki"},
        {"repayment added", [&] { m_dm->TRaty.insert(); }, TFCzlonkowie::ContributionsPage, TFCzlonkowie::LoansPage,
         "Zapisz lub anuluj zmiany w ratach"},
        {"contribution added", [&] { m_dm->TWplaty.insert(); }, TFCzlonkowie::PersonalPage,
         TFCzlonkowie::ContributionsPage, "Zapisz lub anuluj zmiany w składkach"},
        {"member changed", [&] { type(window->personalPage()->imie(), QStringLiteral("Łucja")); },
         TFCzlonkowie::LoansPage, TFCzlonkowie::PersonalPage, "Zapisz lub anuluj zmiany danych członków kasy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The card goes to the change's own page first, so the refusal sends it back to a page it
        // really left.
        window->setPage(c.back);
        m_dialogs.clear();
        c.start();
        // Clearing again after start drops any question the start itself raised, leaving only the
        // refusal to be counted.
        m_dialogs.clear();
        window->setPage(c.target);
        EXPECT_EQ(window->page(), c.back);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola"));
        // Nothing was stored or dropped by the refusal.
        store::Cursor* cursors[] = {&loans, &m_dm->TRaty, &m_dm->TWplaty, &m_dm->TCzlonkowie};
        int editing = 0;
        for (store::Cursor* cur : cursors)
            editing += cur->isEditing() ? 1 : 0;
        // Exactly one cursor is still editing, so the refusal neither stored nor cancelled the
        // change.
        EXPECT_EQ(editing, 1);
        for (store::Cursor* cur : cursors)
            if (cur->isEditing())
                cur->cancel();
    }
    // With nothing pending the page simply changes.
    m_dialogs.clear();
    window->setPage(TFCzlonkowie::ContributionsPage);
    EXPECT_EQ(window->page(), TFCzlonkowie::ContributionsPage);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// A loan, repayment or contribution that cannot be stored holds the member list where it is: a
// click on another member is refused with the store's message, and the grids and panes stay on
// the rows the cursors are on, so nothing typed afterwards reaches another member's rows.
TEST_F(MemberCard, DetailThatCannotBeStoredKeepsTheMemberListWhereItIs)
{
    openCard();
    const int loan = addLoan(nowak, 1000.0);
    refreshFund();
    struct Case {
        const char* name;
        store::Cursor* detail;
        TFCzlonkowie::Page page;
        std::function<void()> start; // leaves the detail with a change its rules refuse to store
        const char* refusal;
    };
    // Each start leaves a row its rules refuse to store: a loan with no installments, or a
    // repayment or contribution with no payment form. Moving to another member then shows that
    // refusal.
    const Case cases[] = {
        {"loan", &m_dm->TPozyczki, TFCzlonkowie::LoansPage,
         [&] {
             m_dialogs.answer(Dialogs::Yes); // the loan before is not repaid: a next one anyway
             ASSERT_TRUE(window->loansPage()->loansNavigator()->trigger(Nav::Insert));
             type(window->loansPage()->dataPozyczki(), QStringLiteral("2003-06-10"));
             type(window->loansPage()->kwotaPozyczki(), QStringLiteral("500"));
         },
         "Ilość rat nie może być zerowa !!!"},
        {"repayment", &m_dm->TRaty, TFCzlonkowie::LoansPage,
         [&] {
             ASSERT_TRUE(window->loansPage()->showRepayments());
             ASSERT_TRUE(window->loansPage()->repaymentsNavigator()->trigger(Nav::Insert));
             type(window->loansPage()->repaymentAmount(), QStringLiteral("40"));
         },
         "Forma płatności nie jest określona"},
        {"contribution", &m_dm->TWplaty, TFCzlonkowie::ContributionsPage,
         [&] {
             ASSERT_TRUE(window->contributionsPage()->navigator()->trigger(Nav::Insert));
             type(window->contributionsPage()->amount(), QStringLiteral("30"));
         },
         "Forma płatności nie jest określona"},
    };
    widgets::CursorGrid* grid = window->membersGrid();
    auto* model = static_cast<widgets::CursorTableModel*>(grid->model());
    int kowalskiRow = -1;
    // The grid row of Kowalski is looked up in the model, because the order of its rows is not
    // fixed by the test.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->fieldValue(r, "IdentyfikatorPracownika").toInt() == kowalski)
            kowalskiRow = r;
    ASSERT_GE(kowalskiRow, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goToMember(nowak);
        ASSERT_TRUE(m_dm->TPozyczki.locate("Identyfikator", {loan}));
        window->setPage(c.page);
        c.start();
        ASSERT_TRUE(c.detail->isEditing());
        m_dialogs.clear();

        // Setting the current index does what a click on Kowalski does, and the card must refuse
        // it because the detail row cannot be stored.
        grid->setCurrentIndex(model->index(kowalskiRow, 0));

        EXPECT_EQ(m_dialogs.texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(m_dm->TCzlonkowie.field("IdentyfikatorPracownika").asInt(), nowak);
        // The grid's highlighted row must follow the cursor's record number, so the grid shows
        // Nowak, not the row that was clicked.
        EXPECT_EQ(grid->currentIndex().row(), m_dm->TCzlonkowie.recNo());
        EXPECT_TRUE(c.detail->isEditing());
        // A repayment belongs to a loan, not to a member, so its owner is checked through
        // IdentyfikatorPozyczki.
        if (c.detail == &m_dm->TRaty)
            EXPECT_EQ(c.detail->field("IdentyfikatorPozyczki").asInt(), loan);
        else
            EXPECT_EQ(c.detail->field("IdentyfikatorPracownika").asInt(), nowak);
        EXPECT_EQ(m_dm->TPozyczki.field("IdentyfikatorPracownika").asInt(), nowak);

        // Once the row is given up the member list moves, and the panes with it.
        c.detail->cancel();
        m_dialogs.clear();
        grid->setCurrentIndex(model->index(kowalskiRow, 0));
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.texts().join('|').toStdString();
        EXPECT_EQ(m_dm->TCzlonkowie.field("IdentyfikatorPracownika").asInt(), kowalski);
        // Kowalski has no loans, so once the list moves both loan and repayment panes are empty.
        EXPECT_TRUE(m_dm->TPozyczki.isEmpty());
        EXPECT_TRUE(m_dm->TRaty.isEmpty());
    }
    // Nothing reached the tables.
    EXPECT_EQ(rows("POZYCZKI", {"Identyfikator"}).size(), 1);
    EXPECT_TRUE(rows("RATY", {"Kwota"}).isEmpty());
    EXPECT_TRUE(rows("WPLATY", {"Kwota"}).isEmpty());
}

// The grids take the keys a clerk expects, through the same rules and questions as the buttons.
TEST_F(MemberCard, GridKeysAddCancelStoreAndDeleteThroughTheRules)
{
    openCard();
    addContribution(nowak, "20", 30.0, QDate(2003, 6, 10));
    refreshFund();
    goToMember(nowak);
    window->setPage(TFCzlonkowie::ContributionsPage);
    MemberContributionsPage* p = window->contributionsPage();
    widgets::CursorGrid* grid = p->grid();
    grid->setFocus();
    store::Cursor& w = m_dm->TWplaty;
    // The condition picks out only the contribution of 12 typed below, apart from the 30.00
    // already stored.
    const QString twelve = QStringLiteral("\"Kwota\" = 12");

    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(w.state(), store::Cursor::State::Insert);
    EXPECT_EQ(p->functionLabel()->text(), QStringLiteral("Dopis"));
    // Escape in the grid cancels the new row. The window's own Escape handling must not see the
    // key.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(window->isVisible()) << "Esc dropped the row, not the window";

    // Leaving a typed row stores it through the rules; a refusal keeps it open.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_TRUE(w.isEditing());
    w.setValue("Operacja", QStringLiteral("20"));
    w.setValue("Kwota", 12.0);
    w.setValue("NrDokumentu", QStringLiteral("KP 1"));
    w.setValue("Forma", QString());
    m_dialogs.clear();
    // Moving off the row stores it through the rules. The empty payment form is refused and the
    // row stays open.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Forma płatności nie jest określona")});
    EXPECT_TRUE(w.isEditing());
    w.setValue("Forma", QStringLiteral("K"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_FALSE(w.isEditing());
    EXPECT_EQ(rows("WPLATY", {"Kwota"}, twelve).size(), 1);

    // Ctrl+Delete asks what the navigator's Delete asks; No keeps the row.
    ASSERT_TRUE(w.locate("Kwota", {12.0}));
    m_dialogs.clear();
    m_dialogs.answer(Dialogs::No);
    // The navigator's Delete with No queued records the questions it asks, as the reference for
    // Ctrl+Delete.
    p->navigator()->trigger(Nav::Delete);
    const QStringList byButton = m_dialogs.texts();
    ASSERT_FALSE(byButton.isEmpty());
    m_dialogs.clear();
    m_dialogs.answer(Dialogs::No);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.texts(), byButton);
    EXPECT_EQ(rows("WPLATY", {"Kwota"}, twelve).size(), 1);
    m_dialogs.answer(Dialogs::Yes);
    // With Yes queued, Ctrl+Delete removes only the row of 12.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(rows("WPLATY", {"Kwota"}, twelve).isEmpty());
    EXPECT_EQ(rows("WPLATY", {"Kwota"}).size(), 1) << "the other contribution stays";
}

TEST_F(MemberCard, GuarantorsAndRepaymentsPanelsRefuseWhileTheOtherSideIsOpen)
{
    openCard();
    addLoan(nowak, 1000.0);
    refreshFund();
    goToMember(nowak);
    MemberLoansPage* p = window->loansPage();
    window->setPage(TFCzlonkowie::LoansPage);

    // An open repayment row keeps the guarantors panel from opening and names the repayments as
    // the reason.
    m_dm->TRaty.insert();
    m_dialogs.clear();
    p->guarantorsButton()->click();
    EXPECT_FALSE(p->guarantorsShown());
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Zapisz lub anuluj zmiany w ratach"));
    m_dm->TRaty.cancel();
    p->guarantorsButton()->click();
    EXPECT_TRUE(p->guarantorsShown());

    // Yes answers the card's question about editing a loan that is not repaid.
    m_dialogs.answer(Dialogs::Yes);
    m_dm->TPozyczki.edit();
    m_dialogs.clear();
    p->repaymentsButton()->click();
    // The open loan keeps the repayments panel shut, and the guarantors panel and its button stay
    // as they were.
    EXPECT_TRUE(p->guarantorsShown());
    EXPECT_TRUE(p->guarantorsButton()->isChecked());
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Zapisz lub anuluj zmiany w pożyczkach"));
    m_dm->TPozyczki.cancel();
    p->repaymentsButton()->click();
    EXPECT_FALSE(p->guarantorsShown());
}

TEST_F(MemberCard, ClosingAsksAboutEveryOpenRowAndCancelKeepsTheWindow)
{
    openCard();
    addLoan(nowak, 1000.0);
    refreshFund();
    goToMember(nowak);
    window->setPage(TFCzlonkowie::ContributionsPage);
    window->contributionsPage()->navigator()->trigger(Nav::Insert);
    ASSERT_EQ(m_dm->TWplaty.state(), store::Cursor::State::Insert);
    m_dialogs.clear();

    // Cancel to the question about the new contribution keeps the window open with the row still
    // being inserted.
    m_dialogs.answer(Dialogs::Cancel);
    window->reject();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_dm->TWplaty.state(), store::Cursor::State::Insert);
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral(" Czy dopisać nową składkę !!!"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("  Kontrola wprowadzania  "));

    // A changed loan and the new contribution: both are asked, in that order, even after Cancel.
    m_dialogs.answer(Dialogs::Yes);
    m_dm->TPozyczki.edit();
    m_dialogs.clear();
    // The two queued answers go to the loan question and then to the contribution question. Cancel
    // on the loan does not stop the second question, and No drops the contribution while the loan
    // stays in edit.
    m_dialogs.answer(Dialogs::Cancel);
    m_dialogs.answer(Dialogs::No);
    window->reject();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_dialogs.texts(), (QStringList{" Czy zapisać zmiany w parametrach pozyczki  ?  !!!",
                                              " Czy dopisać nową składkę !!!"}));
    EXPECT_TRUE(m_dm->TPozyczki.isEditing());
    EXPECT_FALSE(m_dm->TWplaty.isEditing());

    m_dialogs.clear();
    // No to the loan question lets Escape close the window without storing the loan.
    m_dialogs.answer(Dialogs::No);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(m_dm->TPozyczki.isEditing());
    EXPECT_TRUE(rows("WPLATY", {"Kwota"}).isEmpty());
}

// A value still being typed when the window is closed is the value the question stores.
TEST_F(MemberCard, ClosingStoresWhatIsStillBeingTyped)
{
    openCard();
    goToMember(nowak);
    widgets::FieldLineEdit* surname = window->personalPage()->findChild<widgets::FieldLineEdit*>("Nazwisko");
    ASSERT_NE(surname, nullptr);
    surname->setFocus();
    surname->selectAll();
    // typeText leaves the text uncommitted in the editor, yet the row is already in edit.
    typeText(surname, QStringLiteral("Nowakowska"));
    ASSERT_TRUE(m_dm->TCzlonkowie.isEditing());
    m_dialogs.answer(Dialogs::Yes);
    // Yes to the closing question stores the surname that was still being typed.
    window->reject();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_dialogs.texts(), QStringList{" Czy zapisać zmiany w danych członka kasy  ?  !!!"});
    EXPECT_EQ(rows("CZLONKOWIE", {"Nazwisko"}, QString("\"IdentyfikatorPracownika\" = %1").arg(nowak)).value(0).value(0),
              QVariant(QStringLiteral("Nowakowska")));
}

TEST_F(MemberCard, NowyInAFundWithoutPayrollOnlyTells)
{
    FundSetup setup;
    setup.payroll = false;
    openCard(setup);
    const int before = m_dm->TCzlonkowie.recordCount();
    // Without payroll, "Nowy" only shows a warning and adds no member.
    window->newButton()->click();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Funkcja dostępna dla firm korzystających z systemu TAVO_PLACE"));
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Uwaga"));
    EXPECT_FALSE(m_dm->TCzlonkowie.isEditing());
    EXPECT_EQ(m_dm->TCzlonkowie.recordCount(), before);
}

TEST_F(MemberCard, TabWalksTheFormAndEnterStartsNothing)
{
    FundSetup setup;
    setup.payroll = false;
    openCard(setup);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MemberPersonalPage* p = window->personalPage();
    p->nazwisko()->setFocus();
    // The Tab order through the personal page runs from the surname to the first name, the
    // employee number, PracownikWlasny and the department.
    QWidget* expected[] = {p->imie(), p->nrPracownika(), p->pracownikWlasny(), p->dzial()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Enter in an editor or the search box presses no button ("Nowy" would tell about payroll).
    QTest::keyClick(p->imie(), Qt::Key_Return);
    window->searchEdit()->setFocus();
    // Return in the search box moves the focus to the member grid and presses no button. With
    // payroll off, a pressed "Nowy" would show a dialog and fail the check below.
    QTest::keyClick(window->searchEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->membersGrid());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MemberCard, TheAccountNumberIsCheckedWhenTypedAndShownInGroups)
{
    openCard();
    widgets::FieldLineEdit* account = window->personalPage()->nrRachunku();
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(m_dm->TCzlonkowie.locate("IdentyfikatorPracownika", {kowalski}));
    // Two digits swapped: refused with its reason, nothing taken.
    account->setFocus();
    account->selectAll();
    // This number differs from the valid one below only by a swap of 1918 for 1981, which the
    // check digits catch.
    typeText(account, QStringLiteral("61 1090 1014 0000 0712 1918 2874"));
    EXPECT_FALSE(account->commit());
    EXPECT_EQ(m_dialogs.texts(), QStringList{bankAccount::WrongCheck});
    EXPECT_TRUE(m_dm->TCzlonkowie.field("NrRachunku").isNull());

    // The PL prefix and the spaces are stripped for storage, and the editor then shows the 26
    // digits grouped as two and then fours.
    type(account, QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    m_dm->TCzlonkowie.post();
    EXPECT_EQ(rows("CZLONKOWIE", {"NrRachunku"}, QStringLiteral("IdentyfikatorPracownika = %1").arg(kowalski)),
              (QList<QVariantList>{{QStringLiteral("61109010140000071219812874")}}));
    EXPECT_EQ(account->text(), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
}

TEST_F(MemberCard, ObliczRatyOnAStoredLoanIsRefused)
{
    openCard();
    addLoan(nowak, 1000.0);
    refreshFund();
    goToMember(nowak);
    window->setPage(TFCzlonkowie::LoansPage);
    // The loan from addLoan is already stored, so calculating installments is refused and the loan
    // is not put into edit.
    window->loansPage()->calculateButton()->click();
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.last().text, QStringLiteral("Raty są już policzone !!!"));
    EXPECT_FALSE(m_dm->TPozyczki.isEditing());
}

TEST_F(MemberCard, SearchFindsTheNearestSurnameInPolishOrder)
{
    openCard();
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"Now", "Nowak"}, {"ż", "Żak"}, {"Ko", "Kowalski"}, {"Z", "Żak"}, {"A", "Kowalski"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window->searchEdit()->clear();
        typeText(window->searchEdit(), QString::fromUtf8(c.typed));
        // The cursor and the grid's current row must both be on the surname found.
        EXPECT_EQ(m_dm->TCzlonkowie.field("Nazwisko").asString(), QString::fromUtf8(c.found));
        const int row = window->membersGrid()->currentIndex().row();
        EXPECT_EQ(window->membersGrid()->model()->index(row, 0).data().toString(), QString::fromUtf8(c.found));
    }
}

TEST_F(MemberCard, FiltrShowsMembersWhoLeftAndHidesThemAgain)
{
    openCard();
    EXPECT_FALSE(m_dm->TCzlonkowie.locate("IdentyfikatorPracownika", {left}));
    // Turning the filter off shows all four members, so the member who left can now be located.
    window->filterButton()->click();
    EXPECT_EQ(window->filterLabel()->text(), QStringLiteral("Wszyscy + wypisani z Kasy"));
    EXPECT_EQ(window->membersGrid()->model()->rowCount(), 4);
    EXPECT_TRUE(m_dm->TCzlonkowie.locate("IdentyfikatorPracownika", {left}));
    window->filterButton()->click();
    // The label reads a single space once the filter is back on, not the empty text it had at
    // opening.
    EXPECT_EQ(window->filterLabel()->text(), QStringLiteral(" "));
    EXPECT_EQ(window->membersGrid()->model()->rowCount(), 3);
}

// A clerk's afternoon: a new member by hand, a loan with two guarantors planned by "Oblicz raty",
// its first repayment and a contribution, with the balances following every step.
TEST_F(MemberCard, ClerkAddsAMemberGrantsALoanAndTakesPayments)
{
    openCard();
    TFCzlonkowie& w = *window;
    MemberPersonalPage* personal = w.personalPage();
    w.setPage(TFCzlonkowie::LoansPage);

    // New member: the card turns to the personal page.
    ASSERT_TRUE(w.membersNavigator()->trigger(Nav::Insert));
    // Adding a member switches the card to the personal page whatever page was showing.
    EXPECT_EQ(w.page(), TFCzlonkowie::PersonalPage);
    type(personal->nazwisko(), QStringLiteral("Źrebiec"));
    type(personal->imie(), QStringLiteral("Łucja"));
    personal->nextNumberButton()->click();
    // The fund's LicznikNRP was 0, so the next number offered is 1, and storing the member moves
    // the counter to 1.
    EXPECT_EQ(personal->nrPracownika()->text(), QStringLiteral("1"));
    type(personal->dataWpisu(), QStringLiteral("2003-06-01"));
    ASSERT_TRUE(w.membersNavigator()->trigger(Nav::Post)) << m_dialogs.texts().join('|').toStdString();
    store::Cursor& m = m_dm->TCzlonkowie;
    EXPECT_EQ(m.field("Nazwisko").asString(), QStringLiteral("Źrebiec"));
    EXPECT_TRUE(m.field("PracownikWlasny").asBool());
    EXPECT_EQ(m.field("IdentyfikatorDzialu").asInt(), 1);
    EXPECT_EQ(m_dm->TKasy.field("LicznikNRP").asInt(), 1);
    // The new member is counted with the three visible ones.
    EXPECT_EQ(w.membersGrid()->model()->rowCount(), 4);

    // A loan of 1000.00 in three installments at the fund's 5 %.
    w.setPage(TFCzlonkowie::LoansPage);
    MemberLoansPage* loans = w.loansPage();
    ASSERT_TRUE(loans->loansNavigator()->trigger(Nav::Insert)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(loans->loanLabel()->text(), QStringLiteral("Dopis"));
    type(loans->dataPozyczki(), QStringLiteral("2003-06-10"));
    type(loans->iloscRat(), QStringLiteral("3"));
    type(loans->kwotaPozyczki(), QStringLiteral("1000"));
    loans->calculateButton()->click();
    store::Cursor& p = m_dm->TPozyczki;
    // 1000 plus 5 % is 1050, planned over three installments as a first of 384 and two of 333,
    // because 384 + 2 × 333 = 1050.
    EXPECT_DOUBLE_EQ(p.field("KolejnaRata").asFloat(), 333.0);
    EXPECT_DOUBLE_EQ(p.field("RataPierwsza").asFloat(), 384.0);
    EXPECT_EQ(loans->kolejnaRata()->text(), QStringLiteral("333,00"));
    ASSERT_TRUE(loans->showGuarantors());
    pick(loans->guarantor1(), "IdentyfikatorPracownika", kowalski);
    pick(loans->guarantor2(), "IdentyfikatorPracownika", zak);
    EXPECT_EQ(loans->guarantor1()->currentText(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(loans->guarantor2()->currentText(), QStringLiteral("Żak Wiesław"));
    ASSERT_TRUE(loans->loansNavigator()->trigger(Nav::Post)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(loans->loanLabel()->text(), QString());
    // OstatniaRata stays 0 because this fund plans a special first installment, not a special last
    // one.
    ASSERT_EQ(rows("POZYCZKI", {"IdZyrant1", "IdZyrant2", "OstatniaRata"}, "\"KwotaPozyczki\" = 1000").size(), 1);
    EXPECT_EQ(rows("POZYCZKI", {"IdZyrant1", "IdZyrant2", "OstatniaRata"}, "\"KwotaPozyczki\" = 1000").first(),
              (QVariantList{kowalski, zak, 0.0}));
    EXPECT_DOUBLE_EQ(p.field("Saldo").asFloat(), 1050.0);

    // Its first repayment proposes the odd first installment.
    ASSERT_TRUE(loans->showRepayments());
    ASSERT_TRUE(loans->repaymentsNavigator()->trigger(Nav::Insert)) << m_dialogs.texts().join('|').toStdString();
    // The first repayment of a loan proposes the first installment of 384,00, dated on the fund's
    // processing date 2003-06-30.
    EXPECT_EQ(loans->repaymentAmount()->text(), QStringLiteral("384,00"));
    EXPECT_EQ(loans->repaymentDate()->text(), QStringLiteral("2003-06-30"));
    type(loans->repaymentDocument(), QStringLiteral("KP 12/06"));
    pick(loans->repaymentForm(), "Forma", "K");
    ASSERT_TRUE(loans->repaymentsNavigator()->trigger(Nav::Post)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(p.field("Splacono").asFloat(), 384.0);
    // The balance falls from 1050 to 666 after the 384 repayment.
    EXPECT_DOUBLE_EQ(p.field("Saldo").asFloat(), 666.0);
    EXPECT_TRUE(loans->pozostalo()->text().startsWith(QStringLiteral("666,00")));
    EXPECT_EQ(loans->splacono()->text(), QStringLiteral("384,00"));

    // A monthly contribution at the fund's amount.
    w.setPage(TFCzlonkowie::ContributionsPage);
    MemberContributionsPage* contributions = w.contributionsPage();
    ASSERT_TRUE(contributions->navigator()->trigger(Nav::Insert)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_EQ(contributions->functionLabel()->text(), QStringLiteral("Dopis"));
    pick(contributions->operation(), "Operacja", "20");
    // Picking operation "20" fills in the fund's contribution of 30,00.
    EXPECT_EQ(contributions->amount()->text(), QStringLiteral("30,00"));
    pick(contributions->form(), "Forma", "K");
    type(contributions->document(), QStringLiteral("KP 13/06"));
    ASSERT_TRUE(contributions->navigator()->trigger(Nav::Post)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(m.field("Wklad").asFloat(), 30.0);
    // Column 5 of the member grid shows Wklad.
    const int wkladColumn = 5;
    EXPECT_TRUE(w.membersGrid()->model()->index(w.membersGrid()->currentIndex().row(), wkladColumn)
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("30,00")));

    // All stored: the window closes without a question.
    m_dialogs.clear();
    // Everything was stored, so closing asks nothing.
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(MemberCard, PopupMenusCarryTheirItems)
{
    openCard();
    QStringList items;
    for (QAction* a : window->membersMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    // The list skips separators, so it holds only the texts of the menu's nine actions.
    EXPECT_EQ(items, (QStringList{"Dopisz nowego członka kasy", "Kasuj wybranego czlonka kasy", "Zapisz ", "Anuluj",
                                  "Zestawienia", "W Y P I S A N I E   z kasy", "Anuluj W Y P I S  z kasy",
                                  "Pokazuje komu żyruje wybrany członek kasy ",
                                  "Inicjacja (dopisanym osobom wstawia  WPISOWE )"}));
    // "Zapisz " does nothing while the member is only browsed; "Anuluj W Y P I S" leaves him in edit.
    window->membersMenu()->actions()[2]->trigger();
    EXPECT_FALSE(m_dm->TCzlonkowie.isEditing());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// "Komu żyruje" opens the guaranteed loans of the member or of the loan's guarantor, titled with
// his name; a guarantor who is no member any more gives an empty title.
TEST_F(MemberCard, GuaranteesWindowIsTitledWithTheMembersName)
{
    openCard();
    // Guarantor 1 is the member who left, and guarantor 2 is the number 9999, which no member has.
    addLoan(nowak, 1000.0, left, 9999);
    refreshFund();
    goToMember(nowak);
    window->setPage(TFCzlonkowie::LoansPage);
    window->loansPage()->showGuarantors();
    const auto titleOfWindowOpenedBy = [](QAbstractButton* button) {
        QString title;
        // The zero-time timer fires inside the modal window's event loop, reads its title and
        // closes it, so click returns. If no TFPozyczkiZyrowane is the active modal widget, the
        // title stays empty.
        QTimer::singleShot(0, [&title] {
            auto* w = qobject_cast<TFPozyczkiZyrowane*>(QApplication::activeModalWidget());
            if (w) {
                title = w->titleLabel()->text();
                w->reject();
            }
        });
        button->click();
        return title;
    };
    // The guarantor who left the fund is still found by his identifier.
    EXPECT_EQ(titleOfWindowOpenedBy(window->loansPage()->guaranteesButton1()), QStringLiteral("Wróbel Stanisław"));
    EXPECT_EQ(titleOfWindowOpenedBy(window->loansPage()->guaranteesButton2()), QString());
    EXPECT_EQ(titleOfWindowOpenedBy(window->guaranteesButton()), QStringLiteral("Nowak Anna"));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

// Pictures for looking at the layout: written only when KZP_SCREENSHOT_DIR names a folder.
TEST_F(MemberCard, Screenshots)
{
    const QString folder = qEnvironmentVariable("KZP_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP() << "KZP_SCREENSHOT_DIR not set";
    openCard();
    const int loan = addLoan(nowak, 1000.0, kowalski, zak, 5.0);
    addRepayment(loan, 384.0);
    addContribution(nowak, "10", 50.0);
    addContribution(nowak, "20", 30.0);
    refreshFund();
    goToMember(nowak);
    const char* names[] = {"card_personal.png", "card_loans.png", "card_contributions.png"};
    for (int page = 0; page < 3; ++page) {
        // Pages 0 to 2 match the picture names in order. processEvents lets each page lay out and
        // paint before it is grabbed.
        window->setPage(TFCzlonkowie::Page(page));
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QDir(folder).filePath(QString::fromLatin1(names[page]))));
    }
    window->loansPage()->showGuarantors();
    // Setting the loans page again after showGuarantors makes the picture show the loans page with
    // its guarantors panel.
    window->setPage(TFCzlonkowie::LoansPage);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("card_guarantors.png")));
}

} // namespace
} // namespace kzp::test
