/*
 * Tests the statements window TFZestawieniaFK: which panels show for each statement and range,
 * what the print function receives, and which choices carry over from one window to the next. A
 * May document is the one chosen through the cursor, and a March document lies outside it.
 * Printing goes to recorder(), which renders the report as text and records whether it was a
 * preview. It also moves the processing date, so the window must put the date back. One
 * StatementChoices object is shared by every window in a test, and that is how ranges and account
 * text reach the next window.
 */
#include "ClosingFixture.h"

#include "accounting/TFZestawieniaFK.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "widgets/CursorGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kzp::test {
namespace {

class TFZestawieniaFKTest : public ClosingFixture {
protected:
    void SetUp() override
    {
        ClosingFixture::SetUp();
        const int cash = addAccount("100", "Kasa");
        const int pk = addCode("PK", "Polecenie księgowania");
        const int march = addDocument({2003, 3, 10}, pk, 1);
        addEntry(march, 1, cash, 12.00, 0);
        chosen = addDocument({2003, 5, 20}, pk, 2);
        addEntry(chosen, 1, cash, 0, 7.00);
        refreshAccounting();
        m_dm->TKasy.refresh();
    }

    AccountingStatements::PrintFunction recorder()
    {
        return [this](report::Report& report, bool preview, const QString& title, int mode) {
            // Moving the date here lets the preview test see the window restore it to 2003-06-30
            // after printing.
            m_session.processingDate = DateTriple::fromValues(1999, 1, 1); // a statement that moves it
            printed << report::toText(report.run());
            previews << preview;
            EXPECT_TRUE(title.isEmpty());
            EXPECT_EQ(mode, 1);
        };
    }

    StatementChoices choices;
    QStringList printed;
    QList<bool> previews;
    int chosen = 0;
};

TEST_F(TFZestawieniaFKTest, PanelsFollowTheStatementAndTheRanges)
{
    TFZestawieniaFK w(*m_ctx, choices, recorder());
    // prepare(2, 3) opens statement 2 on March, so the month combo shows "marzec".
    ASSERT_TRUE(w.prepare(2, 3));
    w.show();
    EXPECT_EQ(w.monthCombo()->currentText(), QStringLiteral("marzec"));
    EXPECT_TRUE(w.printModeGroup()->isVisible());
    EXPECT_TRUE(w.monthlyPanel()->isVisible()) << "F3 by documents";
    EXPECT_FALSE(w.documentsGroup()->isVisible());
    EXPECT_FALSE(w.accountPanel()->isVisible());
    w.printModes()->button(1)->click();
    EXPECT_FALSE(w.monthlyPanel()->isVisible());
    w.accountRange()->button(1)->click();
    EXPECT_TRUE(w.accountPanel()->isVisible());

    w.statementCombo()->setCurrentIndex(1);
    EXPECT_FALSE(w.printModeGroup()->isVisible());
    EXPECT_FALSE(w.accountsGroup()->isVisible());
    EXPECT_TRUE(w.documentsGroup()->isVisible());
    EXPECT_FALSE(w.documentPanel()->isVisible());
    w.documentRange()->button(1)->click();
    EXPECT_TRUE(w.documentPanel()->isVisible());

    // An empty entry keeps the statement chosen before.
    w.statementCombo()->setCurrentIndex(4);
    EXPECT_EQ(w.statement(), 1);
}

TEST_F(TFZestawieniaFKTest, PreviewPrintsTheChosenDocumentAndKeepsTheProcessingDate)
{
    TFZestawieniaFK w(*m_ctx, choices, recorder());
    ASSERT_TRUE(w.prepare(1, 3));
    w.show();
    // Range 1 prints only the current document, so the preview holds the May document and not the
    // March one.
    w.documentRange()->button(1)->click();
    goToDocument(chosen);
    w.previewButton()->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(previews, QList<bool>{true});
    EXPECT_TRUE(printed[0].contains(QStringLiteral("2003-05-20")));
    EXPECT_FALSE(printed[0].contains(QStringLiteral("2003-03-10")));
    EXPECT_EQ(m_session.processingDate, DateTriple::fromValues(2003, 6, 30));

    // Range 0 prints the whole month given to prepare, March, so the March document appears.
    w.documentRange()->button(0)->click();
    w.printButton()->click();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(previews.last(), false);
    EXPECT_TRUE(printed[1].contains(QStringLiteral("2003-03-10"))) << "all of March";
    w.reject();

    // The choices stay for the next opening.
    TFZestawieniaFK again(*m_ctx, choices, recorder());
    ASSERT_TRUE(again.prepare(0, 6));
    EXPECT_EQ(again.documentRange()->checkedId(), 0);
    again.accountRange()->button(1)->click();
    // The account text "10" shows in the printed header as "( wybrane konto :10 )".
    again.accountEdit()->setText(QStringLiteral("10"));
    again.previewButton()->click();
    EXPECT_TRUE(printed.last().contains(QStringLiteral("( wybrane konto :10 )")));
    again.reject();
    TFZestawieniaFK third(*m_ctx, choices, recorder());
    ASSERT_TRUE(third.prepare(0, 6));
    EXPECT_EQ(third.accountRange()->checkedId(), 1);
    EXPECT_EQ(third.accountEdit()->text(), QStringLiteral("10"));
}

TEST_F(TFZestawieniaFKTest, UnknownStatementIsRefused)
{
    TFZestawieniaFK w(*m_ctx, choices, recorder());
    // Statement 3 is not one the window knows, so prepare fails with an error dialog.
    EXPECT_FALSE(w.prepare(3, 1));
    EXPECT_EQ(m_dialogs.last().text, AccountingStatements::UnknownStatement);
    EXPECT_EQ(m_dialogs.last().caption, AccountingStatements::Caption);
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
}

} // namespace
} // namespace kzp::test
