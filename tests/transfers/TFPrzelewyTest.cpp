// The transfers window on the fund's June: the rows, ticking, writing the file and the statements.
#include "TransferFixture.h"

#include "common/BankAccount.h"
#include "data/TableNames.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "support/WindowFit.h"
#include "transfers/PayoutModel.h"
#include "transfers/TFPrzelewy.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kzp::test {
namespace {

// Builds the transfers window on the fixture's fund. Its reports are captured as plain text
// instead of being shown.
class TFPrzelewyTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        m_window = std::make_unique<TFPrzelewy>(*m_ctx);
        // Each report is run and turned into text when it is previewed. The statement test
        // compares these texts.
        m_window->preview = [this](report::Report& r) { m_previewed << report::toText(r.run()); };
    }
    void TearDown() override
    {
        // The window is destroyed first, before the fixture's own teardown.
        m_window.reset();
        TransferFixture::TearDown();
    }

    QPushButton* button(const char* name) { return m_window->findChild<QPushButton*>(name); }
    // Returns setData's answer. It is false when the row cannot be ticked, or when a question
    // about the row is answered No.
    bool tick(int row, bool on = true)
    {
        return m_window->model().setData(m_window->model().index(row, PayoutModel::Tick), on ? Qt::Checked : Qt::Unchecked,
                                         Qt::CheckStateRole);
    }

    std::unique_ptr<TFPrzelewy> m_window;
    QStringList m_previewed;
};

TEST_F(TFPrzelewyTest, TheMonthsPayoutsAreListedAndOnlyThoseWithAnAccountCanBeTicked)
{
    PayoutModel& model = m_window->model();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(2, PayoutModel::Member).data().toString(), QStringLiteral("Wiśniewski Piotr"));
    EXPECT_EQ(model.index(2, PayoutModel::Account).data().toString(), QStringLiteral("brak"));
    EXPECT_TRUE(model.index(2, PayoutModel::Note).data().toString().startsWith(QStringLiteral("Brak numeru rachunku")));
    // A row without an account offers no checkbox, and ticking it fails.
    EXPECT_FALSE(model.flags(model.index(2, PayoutModel::Tick)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(tick(2));
    EXPECT_EQ(model.index(1, PayoutModel::Amount).data().toString(), QStringLiteral("2000,00"));

    // Select-all ticks only the 3 rows that have an account. Their total is 3850,25, of which row
    // 1 alone is 2000,00.
    button("BBZaznacz")->click();
    EXPECT_EQ(model.ticked().size(), 3);
    EXPECT_EQ(m_window->summary()->text(),
              QStringLiteral("Zaznaczono: 3 z 4, na kwotę 3850,25 zł   (bez numeru rachunku: 1)"));
    button("BBOdznacz")->click();
    EXPECT_EQ(model.ticked().size(), 0);
    // With nothing ticked there is nothing to write, so the write button is off.
    EXPECT_FALSE(button("BBZapisz")->isEnabled());
    // An empty list means every widget fits on the smallest screen.
    EXPECT_EQ(misfitsOnSmallestScreen(*m_window), QStringList());
}

TEST_F(TFPrzelewyTest, WritingTheFileMarksTheRowsAndTheStatementsShowWhatWasSent)
{
    // Rows 0 and 3 are the two ticked rows other than row 1, so together they come to 3850,25 −
    // 2000,00 = 1850,25.
    ASSERT_TRUE(tick(0));
    ASSERT_TRUE(tick(3));
    const QString file = m_dir.filePath("czerwiec.pli");
    m_window->fileEdit()->setText(file);
    // The CSV is written beside the file, with the same base name.
    m_window->csvBox()->setChecked(true);
    button("BBZapisz")->click();
    ASSERT_TRUE(QFile::exists(file)) << m_dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(m_dir.filePath("czerwiec.csv")));
    // The only dialog is the one confirming the file.
    ASSERT_EQ(m_dialogs.texts().size(), 1);
    EXPECT_TRUE(m_dialogs.texts()[0].startsWith(QStringLiteral("Zapisano plik przelewów:")));
    // Written rows leave the list; shown again with the sent ones, with their file.
    EXPECT_EQ(m_window->model().rowCount(), 2);
    m_window->withSentBox()->setChecked(true);
    EXPECT_EQ(m_window->model().rowCount(), 4);
    EXPECT_EQ(m_window->model().index(0, PayoutModel::Note).data().toString(),
              QStringLiteral("Wysłany: czerwiec.pli"));

    // Ticking a sent row asks, naming the file; No leaves it unticked.
    m_dialogs.clear();
    // The No answer is set in advance, so the question raised by tick(0) is declined.
    m_dialogs.answer(Dialogs::No);
    EXPECT_FALSE(tick(0));
    ASSERT_EQ(m_dialogs.texts().size(), 1);
    EXPECT_TRUE(m_dialogs.texts()[0].contains(file));

    button("BBZestawieniePliku")->click();
    // The period is set wide enough to take in every transfer, so both statements show the same
    // two transfers and their total of 1 850,25.
    m_window->fromEdit()->setDate(QDate(2003, 1, 1));
    m_window->toEdit()->setDate(QDate(2099, 12, 31));
    button("BBZestawienieOkresu")->click();
    ASSERT_EQ(m_previewed.size(), 2) << m_dialogs.texts().join('|').toStdString();
    for (const QString& text : m_previewed) {
        EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie przelewów")));
        EXPECT_TRUE(text.contains(QStringLiteral("Kowalski Jan")));
        EXPECT_TRUE(text.contains(QStringLiteral("Zwrot wkładów z dnia 2003-06-20")));
        EXPECT_TRUE(text.contains(bankAccount::grouped(a1)));
        EXPECT_TRUE(text.contains(QStringLiteral("Razem przelewów: 2")));
        EXPECT_TRUE(text.contains(QStringLiteral("1 850,25"))) << text.toStdString();
    }
}

TEST_F(TFPrzelewyTest, AnExistingFileIsReplacedOnlyAfterAsking)
{
    const QString file = m_dir.filePath("stary.pli");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stary");
    old.close();
    ASSERT_TRUE(tick(0));
    m_window->fileEdit()->setText(file);
    // Declining the replacement must leave the old file's bytes untouched and record no transfer
    // file.
    m_dialogs.answer(Dialogs::No);
    button("BBZapisz")->click();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("stary"));
    EXPECT_EQ(fundRows().count(table::PrzelewyPliki), 0);
}

} // namespace
} // namespace kzp::test
