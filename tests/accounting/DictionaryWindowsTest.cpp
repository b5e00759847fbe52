// The chart of accounts, the document codes, the operation map and the counters: their closing
// questions, what their navigators offer and the lists the map chooses from.
#include "AccountingFixture.h"
#include "WindowHelpers.h"

#include "accounting/TFKodyDokumentow.h"
#include "accounting/TFKonta.h"
#include "accounting/TFKontaTab.h"
#include "accounting/TFNumeryDok.h"
#include "app/FieldChoiceEditors.h"
#include "data/TableNames.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"

#include <QLabel>
#include <QToolButton>

namespace kzp::test {
namespace {

using widgets::CursorNavigator;

// Adds nothing of its own: every test starts from the AccountingFixture setup.
class DictionaryWindowsTest : public AccountingFixture {};

TEST_F(DictionaryWindowsTest, ClosingWithAPendingRowAsksItsOwnQuestionAndCancelKeepsTheWindow)
{
    // A code and a counter row, so the code and counter windows have a row to put into editing.
    const int code = addCode("KP", QStringLiteral("Kasa przyjmie"));
    setCounter(2003, code, 3);
    // Each case gives a window factory, the cursor that window edits, the navigator button that
    // leaves a row pending, and the question and caption expected when closing.
    struct Case {
        const char* what;
        std::function<QDialog*()> make;
        store::Cursor* cursor;
        CursorNavigator::Button start;
        QString question;
        QString caption;
    };
    // The blanks around the caption are part of the expected text; the counter window's caption is
    // blanks only.
    const QString caption = QStringLiteral("  Kontrola wprowadzania  ");
    const QList<Case> cases = {
        {"new account", [this] { return new TFKonta(*m_ctx); }, &m_dm->TKonta, CursorNavigator::Insert,
         QStringLiteral(" Czy dopisać nowe Konto ?"), caption},
        {"new code", [this] { return new TFKodyDokumentow(*m_ctx); }, &m_dm->TKodyDok, CursorNavigator::Insert,
         QStringLiteral(" Czy dopisać nowy Kod Dokumentu !!!"), caption},
        {"new map row", [this] { return new TFKontaTab(*m_ctx); }, &m_dm->TOperKonta, CursorNavigator::Insert,
         QStringLiteral(" Czy dopisać nową operacje ?"), caption},
        {"changed code", [this] { return new TFKodyDokumentow(*m_ctx); }, &m_dm->TKodyDok, CursorNavigator::Edit,
         QStringLiteral(" Czy zapisać zmiany w Kodach Dokumentów !!!"), caption},
        {"changed counter", [this] { return new TFNumeryDok(*m_ctx); }, &m_dm->TNumeryDok, CursorNavigator::Edit,
         QStringLiteral(" Czy zapisać zmiany w Numerach dokumentu !!!"), QStringLiteral("  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unique_ptr deletes each window at the end of its round, so the next case starts
        // without the previous one.
        std::unique_ptr<QDialog> window(c.make());
        showAndWait(*window);
        auto* nav = window->findChild<CursorNavigator*>();
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(nav->trigger(c.start));
        // Clears the recorded dialogs, so texts() then holds only the question that this Escape
        // raises.
        m_dialogs.clear();
        m_dialogs.answer(Dialogs::Cancel);
        // Answered with Cancel, Escape must leave the window shown and the cursor still editing.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(m_dialogs.texts(), QStringList{c.question});
        EXPECT_EQ(m_dialogs.last().caption, c.caption);
        EXPECT_TRUE(c.cursor->isEditing());

        // The second Escape is answered No: the window closes and the cursor is no longer editing.
        m_dialogs.answer(Dialogs::No);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(c.cursor->isEditing());
    }
}

TEST_F(DictionaryWindowsTest, ANewAccountStartsInItsSymbolAndIsStoredFromTheMenu)
{
    TFKonta window(*m_ctx);
    showAndWait(window);
    // processEvents lets the focus move to the symbol field before it is checked.
    menuAction(window.gridMenu(), QStringLiteral("Dopisz konto"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.symbolEdit());
    typeText(window.symbolEdit(), QStringLiteral("202-1"));
    // The symbol is committed before focus moves to the name field.
    ASSERT_TRUE(window.symbolEdit()->commit());
    window.findChild<widgets::FieldLineEdit*>(QStringLiteral("DBEditNazwaKonta"))->setFocus();
    typeText(QApplication::focusWidget(), QStringLiteral("Należności od członków"));
    // The menu text is matched exactly, trailing blank included.
    menuAction(window.gridMenu(), QStringLiteral("Zapisz "))->trigger();
    EXPECT_FALSE(m_dm->TKonta.isEditing());
    EXPECT_EQ(m_dm->TKonta.field("NazwaKonta").asString(), QStringLiteral("Należności od członków"));
}

TEST_F(DictionaryWindowsTest, TheMapChoosesEveryOperationAFormAnAccountAndASide)
{
    const int cash = addAccount("100", QStringLiteral("Kasa"));
    // The member window hides "XX" and "30" from its operations; the map offers them.
    m_dm->TOperacje.setFilter([](store::Cursor& c) {
        const QString op = c.field("Operacja").asString();
        return op != "XX" && op != "30";
    });
    m_dm->TOperacje.setFiltered(true);
    TFKontaTab window(*m_ctx);
    showAndWait(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tablica  księgowań"));
    EXPECT_NE(window.findChild<QLabel*>(QStringLiteral("NazwaKasy")), nullptr);

    ASSERT_TRUE(window.navigator()->trigger(CursorNavigator::Insert));
    // "XX" can be picked even though the filter above hides it.
    pick(window.operationCombo(), "Operacja", QStringLiteral("XX"));
    pick(window.formCombo(), "Forma", QStringLiteral("-"));
    pick(window.accountCombo(), "Id", cash);
    // Two sides are offered, and index 1 is stored as "MA", as the row checked below shows.
    ASSERT_EQ(window.sideCombo()->count(), 2);
    ASSERT_TRUE(window.sideCombo()->choose(1));
    ASSERT_TRUE(window.navigator()->trigger(CursorNavigator::Post));
    EXPECT_EQ(rows(table::OperacjeKonta, {"Operacja", "Forma", "Id_Konta", "Strona"}),
              (QList<QVariantList>{{QStringLiteral("XX"), QStringLiteral("-"), cash, QStringLiteral("MA")}}));
    // Konto_SYMBOL resolves the stored Id_Konta to the account's symbol.
    EXPECT_EQ(m_dm->TOperKonta.field("Konto_SYMBOL").asString(), QStringLiteral("100"));
    m_dm->TOperacje.setFiltered(false);
}

TEST_F(DictionaryWindowsTest, CodesCannotBeDeletedAndCountersCannotBeAddedHere)
{
    TFKodyDokumentow codes(*m_ctx);
    // The windows are never shown; isHidden reports buttons that were hidden explicitly.
    EXPECT_TRUE(codes.navigator()->button(CursorNavigator::Delete)->isHidden());
    EXPECT_FALSE(codes.navigator()->button(CursorNavigator::Insert)->isHidden());
    TFNumeryDok counters(*m_ctx);
    EXPECT_TRUE(counters.navigator()->button(CursorNavigator::Insert)->isHidden());
    EXPECT_FALSE(counters.navigator()->button(CursorNavigator::Delete)->isHidden());
}

} // namespace
} // namespace kzp::test
