/*
 * Checks the data-check command as wired into the main window. The fixture wires it over
 * LedgerRules, and runCheck runs it through the main window while a modal handler captures the
 * text of the preview it opens. One test finds the single action under the administration menu and
 * runs the check on an untouched fund. It then inserts a contribution for member 42 into fund 1's
 * Wplaty table and expects exactly one finding that names the member, the fund and the inserted
 * row id. The other test logs in a clerk without the administrator right and expects the refusal
 * both from the command and from DataCheck::run directly.
 */
#include "CommandsFixture.h"

#include "maintenance/logic/DataCheck.h"
#include "report/TextExport.h"
#include "reports/TfrmOrvikPreview.h"
#include "data/TableNames.h"
#include "store/Tables.h"
#include "wiring/DataCheckCommand.h"

#include <QAction>
#include <QMenu>

using namespace kzp;
using namespace kzp::test;

namespace {

class DataCheckCommandTest : public CommandsFixture<LedgerRules> {
protected:
    void wire() override { wireDataCheckCommand(*m_window, *m_ctx, *m_printing); }

    // Runs "Kontrola danych" and answers the text of the report it previews (empty when none).
    QString runCheck()
    {
        QString text;
        // The handler is registered before the command runs because the preview is modal and
        // runCommand does not return until it is closed. Closing it here lets runCommand return;
        // when the preview has no page set the text stays empty, which the refused case relies on.
        whenModalOf<TfrmOrvikPreview>([&](TfrmOrvikPreview* preview) {
            if (preview->pageSet())
                text = report::toText(*preview->pageSet());
            preview->close();
        });
        m_window->runCommand(Command::KontrolaDanych);
        // Called once the command has returned, whether a preview came or not; in the refused case
        // none does.
        cancelModalWaits();
        return text;
    }
};

} // namespace

TEST_F(DataCheckCommandTest, AdministrationMenuRunsTheCheckAndPreviewsWhatItFound)
{
    const QList<QAction*> actions = m_window->actionsOf(Command::KontrolaDanych);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first()->text(), QStringLiteral("Kontrola danych"));
    EXPECT_TRUE(actions.first()->isEnabled());
    // The menu is taken as the action's parent, so the action must be owned by the QMenu named
    // Administracja, not only added to it.
    const auto* menu = qobject_cast<QMenu*>(actions.first()->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("Administracja"));

    const QString clean = runCheck();
    EXPECT_TRUE(clean.contains(DataCheck::NoFindings)) << clean.toStdString();
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join('|').toStdString();

    // A contribution of a member the fund does not have.
    const QString wplaty = store::Tables(m_db).qualified({fundPath(1), table::Wplaty});
    // The fixture gives fund 1 no member 42, so this one row yields exactly one mismatch; the test
    // checks the finding only by the member id, fund and row.
    m_db.exec("INSERT INTO " + wplaty + " (IdentyfikatorPracownika, DataOperacji, Operacja, Kwota) "
                                        "VALUES (42, '2003-05-10', '20', 30)");
    // Read at once after the INSERT, before the check runs; the report must list this id so the
    // finding can be traced to its row.
    const qint64 row = m_db.lastInsertRowId();
    const QString found = runCheck();
    EXPECT_FALSE(found.contains(DataCheck::NoFindings));
    EXPECT_TRUE(found.contains(QStringLiteral("Niezgodności: 1"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Wpłata należy do członka 42, którego nie ma w kasie.")))
        << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("1 KZP testowa"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QString::number(row))) << found.toStdString();
}

TEST_F(DataCheckCommandTest, IsRefusedToAUserWhoIsNoAdministrator)
{
    // A clerk with several rights, none of them the administrator's, so the check must refuse.
    const UserSpec user = clerk("KASJER", {RightActive, RightBrowse, RightUpdate, RightTransferToFK, RightClosing});
    addUser(user);
    // Logging in again replaces the fixture's administrator, so the command runs as this clerk.
    logInAs(user, DateTriple::fromValues(2003, 5, 31));
    const QString text = runCheck();
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień administratora !!!")});
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Kontrola użytkowników."));

    // The check's own entry point refuses the same way, for callers without the main window.
    m_dialogs.clear();
    // Built on the same context, the check reports NoRight through its outcome and shows the same
    // single message.
    EXPECT_EQ(DataCheck(*m_ctx).run().outcome, DataCheck::Outcome::NoRight);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień administratora !!!")});
}
