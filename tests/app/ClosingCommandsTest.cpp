#include "MainWindowFixture.h"

#include "data/AccountingRules.h"
#include "data/FundTables.h"
#include "reports/ReportPrinting.h"
#include "wiring/ClosingCommands.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class ClosingCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_rules = installAccountingRules(*m_ctx);
        m_printing = std::make_unique<ReportPrinting>(m_dialogs, m_window.get());
        wireClosingCommands(*m_window, *m_ctx, *m_printing);
        addFund(1, "KZP testowa", false);
        FundTables(m_db).ensureYearTables(fundPath(1), 2003);
        logInAs({"ADMIN", "Administrator", "admin", {true, true, true, true, true, true}}, DateTriple::fromValues(2003, 5, 31));
        m_dm->TKasy.open();
        m_dm->TKasy.first();
        m_dm->TKasy.edit();
        m_dm->TKasy.setValue("DataZamkniecia", QDate(2003, 4, 30));
        m_dm->TKasy.post();
    }
    void TearDown() override
    {
        m_printing.reset();
        m_rules.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<AccountingRules> m_rules;
    std::unique_ptr<ReportPrinting> m_printing;
};

} // namespace

TEST_F(ClosingCommandsTest, EachCommandOpensItsWindow)
{
    struct Case {
        Command command;
        const char* window;
    };
    const Case cases[] = {
        {Command::ZamknijMiesiac, "kzp::TFZamkniecie"}, {Command::AnulujZamkniecie, "kzp::TFZamkniecie"},
        {Command::SaldaObroty, "kzp::TFSaldaKont"},     {Command::F1, "kzp::TFZestawieniaFK"},
        {Command::F2, "kzp::TFZestawieniaFK"},          {Command::F3, "kzp::TFZestawieniaFK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(m_window->hasOpener(c.command));
        QString shown;
        whenModal([&](QWidget* w) {
            shown = w->metaObject()->className();
            w->close();
        });
        m_window->runCommand(c.command);
        EXPECT_EQ(shown, c.window) << m_dialogs.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(m_dm->TKasy.field("DataZamkniecia").asDate(), QDate(2003, 4, 30)) << "closing the window moves nothing";
}
