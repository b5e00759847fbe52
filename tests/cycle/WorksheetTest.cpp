// The deductions worksheet as the clerk uses it: opening, the totals, single changes under the
// table's rules, both bulk deletions with their questions, generation and registration from it.
#include "DeductionsFixture.h"
#include "support/ModalWindows.h"

#include "cycle/TFPotraceniaDoPlac.h"
#include "cycle/TfrmGenerujPotracenia.h"
#include "cycle/logic/DeductionGeneration.h"
#include "cycle/logic/DeductionRules.h"
#include "cycle/logic/DeductionsWorksheet.h"
#include "cycle/logic/LedgerRegistration.h"
#include "cycle/logic/PayrollExport.h"
#include "data/UpdateRight.h"
#include "xbase/Table.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"

#include <QApplication>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kzp::test {
namespace {

class Worksheet : public Deductions {
protected:
    // Cancels any modal handler still waiting. It then destroys the window before the base fixture
    // tears down the context the window was built on.
    void TearDown() override
    {
        cancelModalWaits();
        window.reset();
        Deductions::TearDown();
    }
    void open(const FundSetup& setup = FundSetup())
    {
        makeFund(setup);
        adam = addMember({"Adamczyk"});
        addLoan(adam, {1000, 0, 120, 100, 0});
        ewa = addMember({"Baran", "Ewa"});
        // Cieślak is the member who has left, with a loan of his own.
        left = addMember({"Cieślak", "Jan", 0, true, QDate(2003, 3, 31)});
        addLoan(left, {500, 0, 50, 50, 0});
        refresh();
        // The window is built, prepared and shown, as the clerk sees it.
        window = std::make_unique<TFPotraceniaDoPlac>(ctx());
        window->prepare();
        window->show();
    }
    void close()
    {
        window->reject();
        window.reset();
    }
    QPushButton* button(const char* name) { return window->button(QString::fromLatin1(name)); }
    // Going by the sums in these tests, index 0 adds the 20 rows, 1 the 30 rows, 2 the 10 rows and
    // 3 all of them. For example, 60 + 170 + 100 = 330.
    QString total(int which) { return window->totalLabel(which)->text(); }
    // Generates through the window as the clerk does, on the given day.
    void generateOn(const QDate& day)
    {
        // The handler is registered before the click, because the click opens the generation
        // dialog modally and does not return until it closes. A failed ASSERT inside it only
        // leaves the lambda.
        whenModal([day](QWidget* w) {
            auto* g = qobject_cast<TfrmGenerujPotracenia*>(w);
            ASSERT_NE(g, nullptr) << w->metaObject()->className();
            g->dateEdit()->setDate(day);
            g->generateButton()->click();
        });
        // BBDopisz is the button that opens the generation dialog.
        button("BBDopisz")->click();
    }

    std::unique_ptr<TFPotraceniaDoPlac> window;
    int adam = 0, ewa = 0, left = 0;
};

TEST_F(Worksheet, OpensOnTheMonthWithItsTotalsAndShowsMembersWhoLeft)
{
    open();
    // The title keeps its doubled spaces exactly, so the comparison is literal.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Generowanie  rat i składek   za  miesiąc   :  2003 . czerwiec"));
    EXPECT_EQ(window->monthField()->text(), QStringLiteral("2003 . czerwiec"));
    EXPECT_EQ(window->fundLabel()->text(), QStringLiteral("KZP przy ZM Beskid"));
    // The fund is made without payroll by default, so the export button stays disabled.
    EXPECT_FALSE(button("BitBtn1")->isEnabled()) << "no payroll: no export";
    // While the worksheet is open the members table is unfiltered. After closing, the filter comes
    // back.
    EXPECT_FALSE(dm().TCzlonkowie.isFiltered()) << "members who left are walked too";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(total(i), "0");

    // Generation on the 30th writes six rows: Adamczyk's 20, 10 and 30, Baran's 20 and 10, and
    // Cieślak's 30.
    generateOn(QDate(2003, 6, 30));
    EXPECT_EQ(dm().TPotr.recordCount(), 6);
    EXPECT_EQ(total(0), "60");
    EXPECT_EQ(total(1), "170");
    EXPECT_EQ(total(2), "100");
    EXPECT_EQ(total(3), "330");
    EXPECT_FALSE(ctx().batch.worksheet);
    // The worksheet is ordered by surname first, which the search below relies on.
    EXPECT_EQ(dm().TPotr.indexFieldNames(), QStringLiteral("Nazwisko;Identyfikator;IdentyfikatorPracownika"));

    // The search finds the first row at or after the typed surname.
    window->searchEdit()->setText(QStringLiteral("Bar"));
    // "Bar" is a prefix of Baran, so the cursor lands on Ewa's row.
    EXPECT_EQ(dm().TPotr.field("IdentyfikatorPracownika").asInt(), ewa);

    close();
    EXPECT_TRUE(dm().TCzlonkowie.isFiltered()) << "the members' filter as it was";
}

TEST_F(Worksheet, FitsASmallScreenWithEveryButtonReachable)
{
    open();
    EXPECT_LE(window->width(), 1024);
    EXPECT_LE(window->height(), 768);
    for (const char* name : {"BBDopisz", "BBKasuj", "BBKasujAll", "BitBtn1", "BBPrzepiszDoKasy", "BBZ5"}) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        // The button's rectangle is mapped into window coordinates and must lie inside the window.
        EXPECT_TRUE(window->rect().contains(QRect(b->mapTo(window.get(), QPoint(0, 0)), b->size()))) << name;
    }
}

TEST_F(Worksheet, SingleRowsObeyTheTablesRules)
{
    open();
    // Status "P" marks the row as exported. Its id is not used further.
    const qint64 exported = addDeduction(adam, "30", 120, "P");
    addDeduction(ewa, "20", 30);
    refresh();
    store::Cursor& potr = dm().TPotr;
    widgets::CursorNavigator* nav = window->navigator();

    // An exported row can be neither changed nor deleted.
    ASSERT_TRUE(potr.locate("IdentyfikatorPracownika", {adam}));
    // Edit is refused (trigger returns false) and the exported-row message is shown.
    EXPECT_FALSE(nav->trigger(widgets::CursorNavigator::Edit));
    EXPECT_EQ(dialogs().last().text, DeductionRules::TransferredOnEdit);
    dialogs().clear();
    window->deleteCurrentRow();
    EXPECT_EQ(dialogs().last().text, DeductionRules::TransferredOnDelete);
    EXPECT_EQ(deductions().size(), 2);
    Q_UNUSED(exported);

    // A row without status is changed, and the totals follow.
    ASSERT_TRUE(potr.locate("IdentyfikatorPracownika", {ewa}));
    ASSERT_TRUE(nav->trigger(widgets::CursorNavigator::Edit));
    // The decimal comma is entered as the clerk types it.
    potr.field("Kwota").setText(QStringLiteral("35,5"));
    ASSERT_TRUE(nav->trigger(widgets::CursorNavigator::Post));
    // The totals follow the edit: total 3 becomes 120 + 35.5 = 155.5.
    EXPECT_EQ(total(0), "35,5");
    EXPECT_EQ(total(3), "155,5");

    // Deleting asks; No keeps the row.
    dialogs().clear();
    dialogs().answer(Dialogs::No);
    // Ctrl+Delete on the grid asks first. The queued No keeps the row and shows the cancellation
    // message.
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs().shown()[0].text, DeductionRules::DeleteQuestion);
    EXPECT_EQ(dialogs().shown()[0].caption, DeductionRules::DeleteCaption);
    EXPECT_EQ(dialogs().last().text, QStringLiteral(" Zrezygnowano z kasowania !!! "));
    EXPECT_EQ(deductions().size(), 2);
    // Yes is queued before the second key press, so Baran's row goes and total 0 drops back to 0.
    dialogs().answer(Dialogs::Yes);
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(deductions().size(), 1);
    EXPECT_EQ(total(0), "0");

    // A row dated in a closed month is not deleted.
    addDeduction(ewa, "20", 30, QString(), QDate(2003, 6, 10));
    // Closing the fund up to the 15th puts the row of the 10th in a closed month.
    setFund("DataZamkniecia", QDate(2003, 6, 15));
    refresh();
    ASSERT_TRUE(potr.locate("IdentyfikatorPracownika", {ewa}));
    dialogs().clear();
    window->deleteCurrentRow();
    EXPECT_EQ(dialogs().last().text, DeductionRules::ClosedOnDelete);
    EXPECT_EQ(deductions().size(), 2);
}

TEST_F(Worksheet, ABrowsingUserSeesTheMonthButChangesNothing)
{
    FundSetup setup;
    setup.payroll = true;
    open(setup);
    // Creates an empty BAZA.DBF under place/ for the export to write to. Its record count shows
    // whether any export happened.
    QDir(workDir()).mkpath("place");
    xbase::Table::create(QDir(workDir()).filePath("place/BAZA.DBF"), {{"B_NRP", 'N', 6},
                                                                      {"B_KS", 'C', 1},
                                                                      {"B_NRS", 'C', 5},
                                                                      {"B_DATWO", 'D', 8},
                                                                      {"B_DATWD", 'D', 8},
                                                                      {"B_WAR", 'N', 10, 2}});
    addDeduction(adam, "30", 120);
    addDeduction(left, "30", 50, "P");
    refresh();
    // The window is prepared again after the right is withdrawn, so it rereads the user's rights.
    ctx().session.currentUser.rights[RightUpdate] = false;
    window->prepare();
    EXPECT_FALSE(window->grid()->isEditable());
    EXPECT_FALSE(window->navigator()->button(widgets::CursorNavigator::Edit)->isVisible());
    const QList<QVariantList> before = deductions();

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Generuj", [&] { button("BBDopisz")->click(); }},
        {"Kasuj (--)", [&] { button("BBKasuj")->click(); }},
        {"Kasuj (S) ", [&] { button("BBKasujAll")->click(); }},
        {"Export do PLACE", [&] { button("BitBtn1")->click(); }},
        {"the generation itself", [&] { DeductionGeneration(ctx()).run(QDate(2003, 6, 30)); }},
        {"editing a row",
         [&] {
             ASSERT_TRUE(dm().TPotr.locate("IdentyfikatorPracownika", {adam}));
             window->navigator()->trigger(widgets::CursorNavigator::Edit);
         }},
        {"deleting a row",
         [&] {
             ASSERT_TRUE(dm().TPotr.locate("IdentyfikatorPracownika", {adam}));
             window->deleteCurrentRow();
         }},
    };
    // Each action must show exactly the one rights error with an error icon, and leave the rows,
    // the cursor and the worksheet batch flag unchanged. A failed ASSERT lists the dialog texts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        c.act();
        ASSERT_EQ(dialogs().shown().size(), 1) << dialogs().texts().join('|').toStdString();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("Nie masz uprawnień do aktualizacji !!!"));
        EXPECT_EQ(dialogs().last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(deductions(), before);
        EXPECT_FALSE(dm().TPotr.isEditing());
        EXPECT_FALSE(ctx().batch.worksheet);
    }
    // None of the refused actions wrote to the export file.
    EXPECT_EQ(xbase::Table(QDir(workDir()).filePath("place/BAZA.DBF")).recordCount(), 0);

    // The same window lets a user with the right work.
    ctx().session.currentUser.rights[RightUpdate] = true;
    // The same window is prepared again with the right restored. After that the export writes one
    // record.
    window->prepare();
    EXPECT_TRUE(window->grid()->isEditable());
    dialogs().clear();
    button("BitBtn1")->click();
    EXPECT_EQ(xbase::Table(QDir(workDir()).filePath("place/BAZA.DBF")).recordCount(), 1);
}

TEST_F(Worksheet, DeletingUnregisteredRowsKeepsExportedAndRegisteredOnes)
{
    open();
    addDeduction(adam, "30", 120, "P");
    addDeduction(adam, "20", 30, "Z");
    addDeduction(ewa, "20", 30);
    addDeduction(ewa, "10", 50);
    refresh();
    // The first click is answered No: the question appears and all four rows stay.
    dialogs().answer(Dialogs::No);
    button("BBKasuj")->click();
    EXPECT_EQ(dialogs().last().text, DeductionsWorksheet::DeleteUnregisteredQuestion);
    EXPECT_EQ(dialogs().last().caption, QStringLiteral("Kasowanie"));
    EXPECT_EQ(deductions().size(), 4);
    EXPECT_FALSE(ctx().batch.worksheet);

    dialogs().answer(Dialogs::Yes);
    button("BBKasuj")->click();
    // Only rows without status are deleted. The exported "P" row and registered "Z" row remain,
    // and total 3 is 120 + 30 = 150.
    EXPECT_EQ(deductions(), (QList<QVariantList>{{adam, "30", 120.0, "P"}, {adam, "20", 30.0, "Z"}}));
    EXPECT_FALSE(ctx().batch.worksheet);
    EXPECT_FALSE(window->waitPanel()->isVisible());
    EXPECT_EQ(total(3), "150");
    // Single deletions ask again afterwards.
    dialogs().clear();
    // The bulk deletion does not switch off the single-row checks: an exported row is still
    // refused.
    ASSERT_TRUE(dm().TPotr.locate("Status", {"P"}));
    window->deleteCurrentRow();
    EXPECT_EQ(dialogs().last().text, DeductionRules::TransferredOnDelete);
}

TEST_F(Worksheet, DeletingEverythingUndoesTheRegistrationTogether)
{
    open();
    generateOn(QDate(2003, 6, 30));
    // These two rows come from outside registration, an opening contribution and a payroll row, so
    // deleting everything must spare them.
    addContribution(adam, "40", 0, QDate(2003, 6, 1), "Z", "Inicjacja");
    addContribution(adam, "20", 30, QDate(2003, 6, 30), "P", "Lista 6");
    dialogs().clear();
    dialogs().answer(Dialogs::Yes);
    // Registration writes four contributions (20 and 10 for both Adamczyk and Baran) and two
    // repayments (Adamczyk's and Cieślak's).
    button("BBPrzepiszDoKasy")->click();
    ASSERT_TRUE(dialogs().last().text.startsWith(LedgerRegistration::Done)) << dialogs().last().text.toStdString();
    ASSERT_EQ(rows("WPLATY", {"Kwota"}, "\"NrDokumentu\" = 'Generowane'").size(), 4);
    ASSERT_EQ(rows("RATY", {"Kwota"}, "\"NrDokumentu\" = 'Generowane'").size(), 2);

    // Declined: everything stays, and the warning is gone again.
    bool warningShown = false;
    dialogs().clear();
    dialogs().answer(Dialogs::No);
    // deleteAll is called directly with a callback that records whether the warning was switched
    // on. The decline must switch it off again.
    window->worksheet().deleteAll([&](bool on) {
        if (on)
            warningShown = true;
        window->warningMemo()->setVisible(on);
    });
    EXPECT_TRUE(warningShown);
    EXPECT_FALSE(window->warningMemo()->isVisible());
    EXPECT_EQ(dialogs().last().text, DeductionsWorksheet::DeleteAllQuestion);
    EXPECT_EQ(dm().TPotr.recordCount(), 6);

    dialogs().answer(Dialogs::Yes);
    // Yes removes every deduction and the registered rows. Only the opening and payroll rows of
    // June stay.
    button("BBKasujAll")->click();
    EXPECT_TRUE(deductions().isEmpty());
    EXPECT_TRUE(rows("WPLATY", {"Kwota"}, "\"NrDokumentu\" = 'Generowane'").isEmpty());
    EXPECT_TRUE(rows("RATY", {"Kwota"}, "\"NrDokumentu\" = 'Generowane'").isEmpty());
    EXPECT_EQ(rows("WPLATY", {"NrDokumentu"}, "\"DataOperacji\" >= '2003-06-01'"),
              (QList<QVariantList>{{"Inicjacja"}, {"Lista 6"}}));
    EXPECT_EQ(total(3), "0");
    EXPECT_FALSE(ctx().batch.any());

    // A closed month is not deleted.
    generateOn(QDate(2003, 6, 30));
    // The month is closed after a new generation, so deleting everything is refused and all six
    // rows stay.
    setFund("DataZamkniecia", QDate(2003, 6, 30));
    dialogs().clear();
    button("BBKasujAll")->click();
    EXPECT_EQ(dialogs().last().text, DeductionsWorksheet::ClosedForDeletion);
    EXPECT_EQ(dm().TPotr.recordCount(), 6);
}

// With the fund closed up to June 30, the worksheet's month (June 2003) cannot be generated, and
// no rows appear.
TEST_F(Worksheet, AClosedMonthOpensNoGeneration)
{
    FundSetup setup;
    setup.closedUntil = QDate(2003, 6, 30);
    open(setup);
    button("BBDopisz")->click();
    EXPECT_EQ(dialogs().last().text, DeductionsWorksheet::ClosedForGeneration);
    EXPECT_TRUE(deductions().isEmpty());
}

TEST_F(Worksheet, RaportyButtonOpensTheListWithTheTablesInMemberOrder)
{
    open();
    QString order;
    // The handler stands in for opening the list and records both tables' order at that moment.
    // After it returns, the worksheet goes back to surname order.
    window->setListHandler([&] { order = dm().TPotr.indexFieldNames() + "|" + dm().TPotrPoprzedniMc.indexFieldNames(); });
    button("BBZ5")->click();
    EXPECT_EQ(order, QStringLiteral("IdentyfikatorPracownika|IdentyfikatorPracownika"));
    EXPECT_EQ(dm().TPotr.indexFieldNames(), QStringLiteral("Nazwisko;Identyfikator;IdentyfikatorPracownika"));
}

} // namespace
} // namespace kzp::test
