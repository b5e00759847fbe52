/*
 * Checks the payroll import command from the main window. SetUp gives the first fund a payroll
 * folder and a last imported period of year 2003, month 3, then writes a one-row dBase payroll
 * list into that folder. The import window is expected to start at the month after, run the list
 * and end in the reconciliation preview, moving McImportu to 4. A second test selects the fund
 * without payroll and expects the refusal message before any window opens.
 */
#include "CommandsFixture.h"

#include "cycle/TFImport.h"
#include "reports/TfrmOrvikPreview.h"
#include "wiring/ImportCommands.h"
#include "xbase/Table.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>

using namespace kzp;
using namespace kzp::test;

namespace {

class ImportCommandsTest : public CommandsFixture<LedgerRules> {
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // Only the current TKasy row, fund 1, gets these values, since the fixture leaves the
        // cursor on the first fund.
        m_dm->TKasy.edit();
        m_dm->TKasy.setValue("SciezkaPlac", "place");
        m_dm->TKasy.setValue("RokImportu", 2003);
        m_dm->TKasy.setValue("McImportu", 3);
        m_dm->TKasy.post();
        QDir(m_dir.path()).mkpath("place");
        // The payroll's list of April 2003, with nothing for the fund: the import finds its month.
        const QString list = QDir(m_dir.path()).filePath("place/LIS04A.DBF");
        // Each field is given as name, type letter and length, with a decimal count for LP_WAR.
        xbase::Table::create(list, {{"LP_DAT", 'C', 4}, {"LP_WSK", 'C', 1}, {"LP_NRS", 'C', 5}, {"LP_NRP", 'N', 6},
                                    {"LP_WAR", 'N', 10, 2}, {"LP_NRL", 'C', 4}});
        xbase::Table t(list, {true, true});
        const qint64 row = t.appendRow();
        t.setText(row, "LP_DAT", "0304");
        t.setText(row, "LP_WSK", "A");
        t.setText(row, "LP_NRS", "100");
        t.setInteger(row, "LP_NRP", 1);
        t.setNumber(row, "LP_WAR", 3200);
        t.setText(row, "LP_NRL", "41");
        // Closed before any command runs, so the import opens the finished file.
        t.close();
    }
    void wire() override { wireImportCommands(*m_window, *m_ctx, *m_printing); }
    void addFunds() override
    {
        addFund(1, "KZP z płacami", true);
        addFund(2, "KZP bez płac", false);
    }
};

} // namespace

TEST_F(ImportCommandsTest, ImportFromTheMainWindowEndsInTheReconciliationPreview)
{
    QString caption;
    int startMonth = 0;
    QString previewTitle;
    whenModal([&](QWidget* w) {
        auto* window = qobject_cast<TFImport*>(w);
        ASSERT_NE(window, nullptr) << w->metaObject()->className();
        caption = window->windowTitle();
        // Year and month are joined as year * 100 + month, so year 2003 and month 4 give 200304,
        // one month after the stored McImportu of 3.
        startMonth = window->SpinEditRok()->value() * 100 + window->SpinEditMc()->value();
        // The preview itself: the import window stays the modal one while it works.
        whenModalOf<TfrmOrvikPreview>([&](TfrmOrvikPreview* preview) {
            previewTitle = preview->windowTitle();
            preview->close();
        });
        window->lisButton()->click();
    });
    m_dialogs.answer(Dialogs::Yes); // make the year's accounting tables
    m_window->runCommand(Command::PotraceniaZPlac);

    EXPECT_EQ(caption, QStringLiteral("I M P O R T   wpłat   z systemu   płacowego"));
    EXPECT_EQ(startMonth, 200304);
    EXPECT_TRUE(previewTitle.contains(QStringLiteral("Uzgodnienie potrąceń z płacami"))) << previewTitle.toStdString();
    // McImportu moves from 3 to 4 once the import has gone through.
    EXPECT_EQ(m_dm->TKasy.field("McImportu").asInt(), 4) << m_dialogs.texts().join(" | ").toStdString();
}

TEST_F(ImportCommandsTest, FundWithoutPayrollIsRefusedBeforeAnyWindow)
{
    // last() moves to fund 2, the fund without payroll.
    m_dm->TKasy.last();
    bool opened = false;
    // Records any modal window at all; none may open.
    whenModal([&](QWidget* w) {
        opened = true;
        w->close();
    });
    m_window->runCommand(Command::PotraceniaZPlac);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Ta KASA  nie współpracuje z systemem PŁACOWYM ")});
}
