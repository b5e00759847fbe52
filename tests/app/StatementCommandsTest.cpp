/*
 * Checks that each statement command opens the statements selection window on its own list entry,
 * and that the preview shown from there carries that statement's title. It also checks that the
 * member card opens with its statements button enabled. The fixture's wire step adds the ledger
 * and statement wiring to CommandsFixture's main window. Each case nests two whenModal handlers:
 * the outer one takes the selection window, registers the inner one for the preview, clicks
 * preview and then rejects. A Yes is queued first for any year tables question a fund opening may
 * ask.
 */
#include "CommandsFixture.h"

#include "ledger/TFCzlonkowie.h"
#include "reports/TFZestawienia.h"
#include "reports/TfrmOrvikPreview.h"
#include "wiring/LedgerCommands.h"
#include "wiring/StatementCommands.h"

#include <QComboBox>
#include <QPushButton>

using namespace kzp;
using namespace kzp::test;

namespace {

class StatementCommandsTest : public CommandsFixture<LedgerRules> {
protected:
    // Both command groups are wired: the ledger commands with the rules the fixture holds, and
    // both groups with its printing object.
    void wire() override
    {
        wireLedgerCommands(*m_window, *m_ctx, *m_rules, *m_printing);
        wireStatementCommands(*m_window, *m_ctx, *m_printing);
    }
};

} // namespace

TEST_F(StatementCommandsTest, EachStatementItemOpensTheSelectionWindowThatPreviewsIt)
{
    // Each statement command is paired with the list index the selection window must start on and
    // a piece of the title its preview must show.
    const struct {
        Command command;
        int listIndex;
        const char* caption;
    } cases[] = {{Command::Z1, 0, "Zestawienie sald"},
                 {Command::Z2, 1, "Zestawienie operacji"},
                 {Command::Z3, 2, "Wykaz wpłat"},
                 {Command::Z4, 3, "Wykaz pożyczek"},
                 {Command::Z7, 4, "Potwierdzenie salda"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_window->hasOpener(c.command));
        int listIndex = -1;
        QString caption;
        whenModal([&](QWidget* w) {
            auto* window = qobject_cast<TFZestawienia*>(w);
            ASSERT_NE(window, nullptr) << w->metaObject()->className();
            listIndex = window->statementList()->currentIndex();
            // This handler is registered inside the outer one, so it catches the preview that the
            // click opens; any other window is closed unread.
            whenModal([&](QWidget* p) {
                if (auto* preview = qobject_cast<TfrmOrvikPreview*>(p))
                    caption = preview->windowTitle();
                p->close();
            });
            window->previewButton()->click();
            window->reject();
        });
        m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables, when asked
        m_window->runCommand(c.command);
        // Dialogs are cleared after each case, so the next case's queued Yes and its messages
        // start fresh.
        m_dialogs.clear();
        EXPECT_EQ(listIndex, c.listIndex) << c.caption;
        EXPECT_TRUE(caption.contains(QString::fromUtf8(c.caption))) << caption.toStdString();
    }
}

// Wybierz opens the member card, whose statements button is read before the card is closed.
TEST_F(StatementCommandsTest, MemberCardComesWithItsStatementButtons)
{
    bool enabled = false;
    whenModal([&](QWidget* w) {
        if (auto* card = qobject_cast<TFCzlonkowie*>(w))
            enabled = card->statementsButton()->isEnabled();
        w->close();
    });
    m_dialogs.answer(Dialogs::Yes);
    m_window->runCommand(Command::Wybierz);
    EXPECT_TRUE(enabled);
}
