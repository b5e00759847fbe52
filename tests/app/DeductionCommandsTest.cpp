#include "MainWindowFixture.h"

#include "cycle/TFPotraceniaDoPlac.h"
#include "data/LedgerRules.h"
#include "reports/ReportPrinting.h"
#include "reports/TFZestawieniaZ6.h"
#include "wiring/DeductionCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace kzp;
using namespace kzp::test;

namespace {

class DeductionCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_rules = installLedgerRules(*m_ctx);
        m_printing = std::make_unique<ReportPrinting>(m_dialogs, m_window.get());
        wireDeductionCommands(*m_window, *m_ctx, *m_printing);
        addFund(1, "KZP testowa", false);
        logInAs({"ADMIN", "Administrator", "admin", {}}, DateTriple::fromValues(2003, 5, 31));
        m_dm->TKasy.open();
        m_dm->TKasy.first();
    }
    void TearDown() override
    {
        m_printing.reset();
        m_rules.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<LedgerRules> m_rules;
    std::unique_ptr<ReportPrinting> m_printing;
};

} // namespace

TEST_F(DeductionCommandsTest, ButtonAndPopUpOpenTheWorksheetOfTheSelectedFundWithItsList)
{
    ASSERT_TRUE(m_window->hasOpener(Command::GenerowaniePotracen));
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(place);
        QString shown;
        bool listOpened = false;
        whenModal([&](QWidget* w) {
            auto* worksheet = qobject_cast<TFPotraceniaDoPlac*>(w);
            ASSERT_NE(worksheet, nullptr) << w->metaObject()->className();
            shown = worksheet->windowTitle() + " | " + worksheet->fundLabel()->text();
            ASSERT_TRUE(worksheet->button("BBZ5")->isEnabled());
            whenModal([&](QWidget* list) {
                listOpened = qobject_cast<TFZestawieniaZ6*>(list) != nullptr;
                list->close();
            });
            worksheet->button("BBZ5")->click();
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
        EXPECT_EQ(shown, QStringLiteral("Generowanie  rat i składek   za  miesiąc   :  2003 . maj | KZP testowa"))
            << m_dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(listOpened);
    }
}
