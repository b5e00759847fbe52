/*
 * Checks that each closing and statement command opens its window on a fund closed to 30 April
 * 2003 that has its 2003 year tables. Each window is closed without use, and the closing date must
 * still be unchanged at the end.
 */
#include "CommandsFixture.h"

#include "data/FundTables.h"
#include "wiring/ClosingCommands.h"

using namespace kzp;
using namespace kzp::test;

namespace {

class ClosingCommandsTest : public CommandsFixture<AccountingRules> {
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // The closing date is set on the current fund row after the base SetUp has run.
        m_dm->TKasy.edit();
        m_dm->TKasy.setValue("DataZamkniecia", QDate(2003, 4, 30));
        m_dm->TKasy.post();
    }
    void wire() override { wireClosingCommands(*m_window, *m_ctx, *m_printing); }
    void addFunds() override
    {
        addFund(1, "KZP testowa", false);
        // The fund's year tables for 2003 are made so the closing windows have a year to work on.
        FundTables(m_db).ensureYearTables(fundPath(1), 2003);
    }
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
    // Opening and closing the windows must not move the fund's closing date.
    EXPECT_EQ(m_dm->TKasy.field("DataZamkniecia").asDate(), QDate(2003, 4, 30)) << "closing the window moves nothing";
}
