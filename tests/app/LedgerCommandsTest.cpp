/*
 * Checks commands wired by wireLedgerCommands, which, unlike the other wiring calls in these
 * tests, also takes the rules object. Wybierz must open the member card captioned with the
 * selected fund's name. The departments window must print its list into a one-page preview. While
 * that window is open, the main window must still report itself in control, so the program may be
 * closed.
 */
#include "CommandsFixture.h"

#include "wiring/LedgerCommands.h"
#include "app/TFDzialy.h"
#include "ledger/TFCzlonkowie.h"
#include "reports/TfrmOrvikPreview.h"

#include <QToolButton>

using namespace kzp;
using namespace kzp::test;

namespace {

class LedgerCommandsTest : public CommandsFixture<LedgerRules> {
protected:
    void wire() override { wireLedgerCommands(*m_window, *m_ctx, *m_rules, *m_printing); }
};

} // namespace

TEST_F(LedgerCommandsTest, WybierzOpensTheMemberCardOfTheSelectedFund)
{
    ASSERT_TRUE(m_window->hasOpener(Command::Wybierz));
    QString shown;
    whenModal([&](QWidget* w) {
        shown = w->metaObject()->className();
        // The class name is recorded even when the cast fails, so an unexpected window shows up in
        // the failure.
        if (auto* card = qobject_cast<TFCzlonkowie*>(w))
            shown += " " + card->windowTitle();
        w->close();
    });
    m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
    m_window->runCommand(Command::Wybierz);
    // The expected text is the qualified class name followed by the card's caption, the fund's
    // name.
    EXPECT_EQ(shown, "kzp::TFCzlonkowie KZP testowa") << m_dialogs.texts().join(" | ").toStdString();
}

TEST_F(LedgerCommandsTest, DepartmentsWindowPreviewsTheDepartmentList)
{
    int previewPages = -1;
    QString caption;
    whenModal([&](QWidget* w) {
        auto* departments = qobject_cast<TFDzialy*>(w);
        ASSERT_NE(departments, nullptr) << w->metaObject()->className();
        ASSERT_TRUE(departments->printButton()->isEnabled());
        // Registered before the print click because the preview opens modally from inside the
        // departments window.
        whenModal([&](QWidget* p) {
            if (auto* preview = qobject_cast<TfrmOrvikPreview*>(p)) {
                previewPages = preview->pageCount();
                caption = preview->windowTitle();
            }
            p->close();
        });
        departments->printButton()->click();
        // Rejecting closes the departments window, so runCommand can return.
        departments->reject();
    });
    m_window->runCommand(Command::Dzialy);
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(caption.contains("Słownik - Działy")) << caption.toStdString();
}

TEST_F(LedgerCommandsTest, TheDepartmentsWindowLetsTheProgramBeClosed)
{
    // Only the sub-windows of Wybierz, the fund register, company data, users and the password
    // change keep the main window from ending the program.
    bool inControl = false;
    whenModal([&](QWidget* w) {
        // Read while the departments window is the open modal window.
        inControl = m_window->mainWindowInControl();
        w->close();
    });
    m_window->runCommand(Command::Dzialy);
    EXPECT_TRUE(inControl);
}
