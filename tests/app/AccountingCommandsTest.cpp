/*
 * Runs each accounting command through the main window wired by wireAccountingCommands, and checks
 * the class and title of the modal window it opens. The whenModal callback records both and then
 * closes the window, so the loop can go on to the next command.
 */
#include "CommandsFixture.h"

#include "wiring/AccountingCommands.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class AccountingCommandsTest : public CommandsFixture<AccountingRules> {
protected:
    void wire() override { wireAccountingCommands(*m_window, *m_ctx); }
};

} // namespace

TEST_F(AccountingCommandsTest, EachAccountingCommandOpensItsWindow)
{
    struct Case {
        Command command;
        const char* window;
        QString title;
    };
    const QList<Case> cases = {
        {Command::SymboleKont, "kzp::TFKonta", QStringLiteral("Symbole kont księgowych")},
        {Command::KodyDokumentow, "kzp::TFKodyDokumentow", QStringLiteral("Kody dokumentów księgowych")},
        {Command::OperacjeKsiegowan, "kzp::TFKontaTab", QStringLiteral("Tablica  księgowań")},
        {Command::DokumentyKsiegowe, "kzp::TFDokumentyKsiegowe", QStringLiteral("KZP testowa")},
    };
    bool yearTablesAsked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(m_window->hasOpener(c.command));
        QString shown;
        QString title;
        whenModal([&](QWidget* w) {
            shown = w->metaObject()->className();
            title = w->windowTitle();
            w->close();
        });
        // Only the Tablica księgowań command gets a Yes queued for the question about making year
        // tables, and only once.
        if (!yearTablesAsked && c.command == Command::OperacjeKsiegowan) {
            m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
            yearTablesAsked = true;
        }
        m_window->runCommand(c.command);
        // The recorded dialog texts are printed with a failure, so an unexpected message explains
        // why the wrong window, or none, appeared.
        EXPECT_EQ(shown, c.window) << m_dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(title, c.title);
    }
}
