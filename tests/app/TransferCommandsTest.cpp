// "Przelewy" from the main window: the transfers window of the selected fund, for a clerk who may
// change the fund's data; from the fund grid's menu too.
#include "CommandsFixture.h"

#include "data/UpdateRight.h"
#include "transfers/TFPrzelewy.h"
#include "wiring/TransferCommands.h"

#include <QAction>
#include <QPushButton>

using namespace kzp;
using namespace kzp::test;

namespace {

class TransferCommandsTest : public CommandsFixture<LedgerRules> {
protected:
    void wire() override { wireTransferCommands(*m_window, *m_ctx, *m_printing); }
};

} // namespace

TEST_F(TransferCommandsTest, TheButtonAndTheGridMenuOpenTheFundsTransfersWindow)
{
    auto* button = m_window->findChild<QPushButton*>("BBPrzelewy");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(m_window->actionsOf(Command::Przelewy).size(), 1); // the fund grid's pop-up menu

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        QString title;
        whenModalOf<TFPrzelewy>([&](TFPrzelewy* w) {
            title = w->windowTitle();
            w->reject();
        });
        m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
        if (way == 0)
            button->click();
        else
            m_window->actionsOf(Command::Przelewy).first()->trigger();
        EXPECT_EQ(title, QStringLiteral("Przelewy - KZP testowa")) << m_dialogs.texts().join('|').toStdString();
        cancelModalWaits();
    }
}

TEST_F(TransferCommandsTest, AClerkWithoutTheRightToUpdateIsRefusedBeforeAnyWindow)
{
    const UserSpec browsing = clerk("OLA", {RightActive, RightBrowse});
    addUser(browsing);
    logInAs(browsing, DateTriple::fromValues(2003, 5, 31));
    bool opened = false;
    whenModalOf<TFPrzelewy>([&](TFPrzelewy* w) {
        opened = true;
        w->reject();
    });
    m_window->runCommand(Command::Przelewy);
    cancelModalWaits();
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_dialogs.texts(), QStringList{updateRight::Refusal});
}
