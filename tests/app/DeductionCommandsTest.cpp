/*
 * Checks that the deduction-generation command opens its worksheet from both the main window's
 * button and its menu action. The fixture wires the deduction commands over LedgerRules. The test
 * loops over both entry points, each time registering a modal handler that reads the worksheet's
 * caption and fund label, clicks BBZ5 and expects a TFZestawieniaZ6 list to open as a nested modal
 * window.
 */
#include "CommandsFixture.h"

#include "cycle/TFPotraceniaDoPlac.h"
#include "reports/TFZestawieniaZ6.h"
#include "wiring/DeductionCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace kzp;
using namespace kzp::test;

namespace {

class DeductionCommandsTest : public CommandsFixture<LedgerRules> {
protected:
    void wire() override { wireDeductionCommands(*m_window, *m_ctx, *m_printing); }
};

} // namespace

TEST_F(DeductionCommandsTest, ButtonAndPopUpOpenTheWorksheetOfTheSelectedFundWithItsList)
{
    ASSERT_TRUE(m_window->hasOpener(Command::GenerowaniePotracen));
    // Place 0 goes through the button, place 1 through the first menu action; each pass registers
    // its own handler and answer.
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(place);
        QString shown;
        bool listOpened = false;
        whenModal([&](QWidget* w) {
            auto* worksheet = qobject_cast<TFPotraceniaDoPlac*>(w);
            ASSERT_NE(worksheet, nullptr) << w->metaObject()->className();
            shown = worksheet->windowTitle() + " | " + worksheet->fundLabel()->text();
            ASSERT_TRUE(worksheet->button("BBZ5")->isEnabled());
            // Registered before the click because the list opens modally from inside the
            // worksheet's own modal loop.
            whenModal([&](QWidget* list) {
                listOpened = qobject_cast<TFZestawieniaZ6*>(list) != nullptr;
                list->close();
            });
            worksheet->button("BBZ5")->click();
            // Rejecting ends the worksheet's modal loop, so the command returns to the test.
            worksheet->reject();
        });
        m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
        if (place == 0) {
            m_window->buttonOf(Command::GenerowaniePotracen)->click();
        } else {
            const QList<QAction*> actions = m_window->actionsOf(Command::GenerowaniePotracen);
            ASSERT_FALSE(actions.isEmpty());
            actions.first()->trigger();
        }
        // The caption keeps its doubled spaces and shows the fixture's processing period, year
        // 2003 and month 5.
        EXPECT_EQ(shown, QStringLiteral("Generowanie  rat i składek   za  miesiąc   :  2003 . maj | KZP testowa"))
            << m_dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(listOpened);
    }
}
