/*
 * Tests CursorTableModel and CursorGrid, which show a store::Cursor's rows in a Qt table. Rows are
 * read in pages into a bounded cache, and their texts go through the cursor's field hooks and
 * calculated fields. The grid's current row and the cursor's record follow each other. An insert
 * or edit buffer shows at the cursor's row. A change the rules refuse is shown in a dialog while
 * the cursor keeps the edited row. A QAbstractItemModelTester checks the model's signals
 * throughout, failing fatally on any inconsistency.
 */
#include "CursorFixture.h"

#include "store/StoreError.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorTableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace widgets::test {
namespace {

// Field, title and an optional width. "Opis" is the calculated field SetUp adds.
const QList<GridColumn> peopleColumns = {
    {"Nazwisko", "Nazwisko", 20}, {"Kwota", "Kwota"}, {"DataWpisu", "Data wpisu"}, {"Opis", "Opis"}};

class CursorTableModelTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        // A calculated field: the model must show what the cursor's handler computes for each row.
        people->addCalculatedField("Opis", store::FieldType::String, 40);
        // The handler runs for every row read, so column 3 of row 9876 reads its name, " / " and
        // 9876.
        people->onCalcFields = [](store::Cursor& c) {
            c.field("Opis").setValue(c.field("Nazwisko").asString() + " / " + c.field("Kwota").asString());
        };
    }

    QString cell(const QAbstractItemModel& model, int row, int column)
    {
        return model.data(model.index(row, column)).toString();
    }
};

TEST_F(CursorTableModelTest, TenThousandRowsScrollThroughABoundedCache)
{
    fillPeople(10000);
    people->hooks("Nazwisko").onGetText = [](const store::Field& f, bool display) {
        return display ? f.asString().toUpper() : f.asString();
    };
    CursorGrid grid(dialogs);
    grid.bindCursor(*people, peopleColumns);
    CursorTableModel& model = *grid.cursorModel();
    // Pages of 100 rows with at most 4 kept, which is where the bound of 400 cached rows checked
    // below comes from.
    model.setPaging(100, 4);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.resize(800, 600);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    ASSERT_EQ(model.rowCount(), 10000);
    QScrollBar* bar = grid.verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    qint64 slowest = 0;
    int steps = 0;
    // One page step per iteration, repainted at once so the rows coming into view are read; the
    // slowest step must stay under 250 ms.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep(), ++steps) {
        QElapsedTimer step;
        step.start();
        bar->setValue(value);
        grid.viewport()->repaint();
        slowest = qMax(slowest, step.elapsed());
        ASSERT_LE(model.cachedRowCount(), 400);
    }
    const qint64 total = timer.elapsed();
    std::printf("[ scrolled 10000 rows in %d page steps: %lld ms, slowest step %lld ms, %d page reads ]\n", steps,
                total, slowest, model.pageLoads());
    EXPECT_LT(slowest, 250);

    // The texts come through the cursor's hooks and calculated fields, for rows far from the cursor.
    EXPECT_EQ(cell(model, 9876, 0), personName(9876).toUpper());
    // Display text of Kwota is grouped, with a decimal comma and currency; the Nazwisko hook
    // upper-cases only display text.
    EXPECT_EQ(cell(model, 9876, 1), "9 876,00 zł");
    EXPECT_EQ(cell(model, 9876, 2), "2003-05-31");
    EXPECT_EQ(cell(model, 9876, 3), personName(9876) + " / 9876");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Data wpisu");
    EXPECT_LE(model.cachedPageCount(), 4);

    // Jumping around reads a page per place, not the rows between.
    const int before = model.pageLoads();
    // Five rows far apart, each needing one page read, so at most five reads; the rows between are
    // never read.
    for (int row : {5, 9999, 5000, 123, 7777})
        EXPECT_EQ(cell(model, row, 0), personName(row).toUpper()) << row;
    EXPECT_LE(model.pageLoads() - before, 5);
}

TEST_F(CursorTableModelTest, AJumpCalculatesAboutWhatTheGridShows)
{
    // A search that jumps far down a long list reads, and calculates the fields of, the rows that
    // come into view and a margin, not a page sized for a screen many times taller.
    fillPeople(10000);
    int calculated = 0;
    people->onCalcFields = [&calculated](store::Cursor& c) {
        ++calculated;
        c.field("Opis").setValue(c.field("Nazwisko").asString());
    };
    CursorGrid grid(dialogs);
    grid.bindCursor(*people, peopleColumns);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Rows that fit in the viewport, plus one for a partly shown row.
    const int shown = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize() + 1;
    for (int row : {7000, 2500, 9990}) {
        calculated = 0;
        people->setRecNo(row);
        grid.viewport()->repaint();
        EXPECT_EQ(cell(*grid.cursorModel(), row, 3), personName(row)) << row;
        // Calculations must cover at least half a screen and stay within the bound, so a jump
        // reads about what is shown plus a margin.
        EXPECT_GE(calculated, shown / 2) << row;
        EXPECT_LE(calculated, 2 * (2 * shown + 10)) << row;
    }
    // A taller grid reads larger pages.
    const int small = grid.cursorModel()->pageSize();
    grid.resize(500, 700);
    EXPECT_GT(grid.cursorModel()->pageSize(), small);
}

TEST_F(CursorTableModelTest, CurrentRowFollowsTheCursorAndTheCursorFollowsTheGrid)
{
    fillPeople(500);
    CursorGrid grid(dialogs);
    grid.bindCursor(*people, peopleColumns);
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Moving the cursor moves the grid's current row; the grid moving moves the cursor, and the
    // field then reads row 42.
    people->setRecNo(321);
    EXPECT_EQ(grid.currentIndex().row(), 321);
    people->last();
    EXPECT_EQ(grid.currentIndex().row(), 499);

    grid.setCurrentIndex(grid.model()->index(42, 1));
    EXPECT_EQ(people->recNo(), 42);
    EXPECT_EQ(people->field("Nazwisko").asString(), personName(42));

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(people->recNo(), 43);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    // How far PageDown goes depends on the viewport's height, so only the direction and the match
    // with the grid are checked.
    EXPECT_GT(people->recNo(), 44);
    EXPECT_EQ(grid.currentIndex().row(), people->recNo());
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(people->recNo(), 499);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(people->recNo(), 0);

    int activated = 0;
    QObject::connect(&grid, &CursorGrid::rowActivated, [&] { ++activated; });
    // Return activates once; the single click only moves to row 3, and the double click activates
    // a second time, giving 2.
    QTest::keyClick(&grid, Qt::Key_Return);
    const QRect cellRect = grid.visualRect(grid.model()->index(3, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(people->recNo(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CursorTableModelTest, AMoveTheRulesRefuseLeavesGridAndCursorOnTheEditedRow)
{
    fillPeople(50);
    people->beforePost = [](store::Cursor&) { throw store::RuleError("Kwota musi być dodatnia !!!"); };
    CursorGrid grid(dialogs);
    grid.bindCursor(*people, peopleColumns);
    people->setRecNo(7);
    people->edit();
    people->field("Kwota").setValue(-1);

    // Leaving row 7 posts it first; the refusal must keep the grid, the cursor and the -1 in the
    // buffer on row 7.
    grid.setCurrentIndex(grid.model()->index(20, 0));

    EXPECT_EQ(dialogs.texts(), QStringList{"Kwota musi być dodatnia !!!"});
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
    EXPECT_EQ(people->recNo(), 7);
    EXPECT_EQ(people->field("Kwota").asFloat(), -1.0);
    EXPECT_EQ(grid.currentIndex().row(), 7);
}

TEST_F(CursorTableModelTest, ClickingAnotherRowWhileInsertingStoresTheNewRowAndLandsOnTheClickedOne)
{
    fillPeople(50);
    CursorGrid grid(dialogs);
    grid.bindCursor(*people, peopleColumns);
    people->setRecNo(10);
    people->insert();
    people->field("Nazwisko").setValue("Aaa nowy"); // sorts first: every row moves down after posting
    // Row 31 shows person 30 (the new row stands at 10).
    ASSERT_EQ(cell(*grid.model(), 31, 0), personName(30));

    // The click first posts the new row, which sorts to row 0, so person 30 moves to 31; the
    // cursor must land on that person.
    grid.setCurrentIndex(grid.model()->index(31, 0));

    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(people->state(), store::Cursor::State::Browse);
    EXPECT_EQ(people->recordCount(), 51);
    EXPECT_EQ(people->field("Nazwisko").asString(), personName(30));
    EXPECT_EQ(grid.currentIndex().row(), people->recNo());
}

TEST_F(CursorTableModelTest, ShowsTheInsertedRowAtTheCursorAndTheEditBuffer)
{
    fillPeople(300);
    CursorTableModel model(*people);
    model.setColumns(peopleColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int reportedRow = -2;
    QObject::connect(&model, &CursorTableModel::currentRowChanged, [&](int row) { reportedRow = row; });
    // Read the rows around the cursor before it moves into insert or edit, as a grid would.
    people->setRecNo(150);
    for (int row = 140; row < 160; ++row)
        cell(model, row, 0);

    people->insert();
    people->field("Nazwisko").setValue("Nowak");
    people->field("Kwota").setValue(12.5);
    EXPECT_EQ(model.rowCount(), 301);
    // The new row stands at the cursor's position, 150, and currentRowChanged reports it.
    EXPECT_EQ(model.insertRow(), 150);
    EXPECT_EQ(reportedRow, 150);
    EXPECT_EQ(cell(model, 150, 0), "Nowak");
    EXPECT_EQ(cell(model, 150, 3), "Nowak / 12.5");
    // The vertical header marks the inserted row "*", and an edited row "I" below.
    EXPECT_EQ(model.headerData(150, Qt::Vertical).toString(), "*");
    // The rows from the cursor's position on move one down, the one that was current included.
    EXPECT_EQ(cell(model, 149, 0), personName(149));
    EXPECT_EQ(cell(model, 151, 0), personName(150));
    EXPECT_EQ(cell(model, 300, 0), personName(299));

    people->cancel();
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.insertRow(), -1);
    EXPECT_EQ(cell(model, 150, 0), personName(150));
    // After the cancel the count drops back to 300 and the current row stays 150, so nothing new
    // is reported.
    EXPECT_EQ(reportedRow, 150);

    people->edit();
    people->field("Nazwisko").setValue("Zmieniony");
    EXPECT_EQ(cell(model, 150, 0), "Zmieniony");
    // Kwota's plain text for 150 has no decimals, while 12.5 above kept its decimal point.
    EXPECT_EQ(cell(model, 150, 3), "Zmieniony / 150");
    EXPECT_EQ(cell(model, 151, 0), personName(151));
    EXPECT_EQ(model.headerData(150, Qt::Vertical).toString(), "I");
    // Rows read while editing must not keep the buffer once the edit is cancelled.
    for (int row = 100; row < 200; ++row)
        cell(model, row, 0);
    people->cancel();
    // On row 151, row 150 must show its stored name, not the cancelled buffer.
    people->next();
    EXPECT_EQ(cell(model, 150, 0), personName(150));

    // A stored new row takes its place in the order and the grid follows it.
    people->insert();
    // The name sorts right after row 7's, so the stored row lands at 8 and the old row 8 moves to
    // 9.
    people->field("Nazwisko").setValue("Osoba 000007a");
    people->post();
    EXPECT_EQ(model.rowCount(), 301);
    EXPECT_EQ(people->recNo(), 8);
    EXPECT_EQ(reportedRow, 8);
    EXPECT_EQ(cell(model, 8, 0), "Osoba 000007a");
    EXPECT_EQ(cell(model, 9, 0), personName(8));
}

TEST_F(CursorTableModelTest, StaysConsistentThroughEveryChangeOfTheCursor)
{
    struct Step {
        const char* what;
        std::function<void(store::Cursor&)> act;
        int rows;
    };
    // The steps act in turn on one cursor that starts empty, each giving the row count expected
    // after it.
    const QList<Step> steps = {
        {"insert into empty", [](store::Cursor& c) { c.insert(); }, 1},
        {"post first", [](store::Cursor& c) { c.field("Nazwisko").setValue("B"); c.post(); }, 1},
        {"insert and cancel", [](store::Cursor& c) { c.insert(); c.cancel(); }, 1},
        {"append", [](store::Cursor& c) { c.append(); c.field("Nazwisko").setValue("A"); c.post(); }, 2},
        {"edit and post", [](store::Cursor& c) { c.edit(); c.field("Nazwisko").setValue("C"); c.post(); }, 2},
        {"delete", [](store::Cursor& c) { c.first(); c.remove(); }, 1},
        {"refresh", [](store::Cursor& c) { c.refresh(); }, 1},
        {"close", [](store::Cursor& c) { c.close(); }, 0},
        {"open", [](store::Cursor& c) { c.open(); }, 1},
        {"long walk without controls", [](store::Cursor& c) {
             // While controls are disabled the model is not told of changes, so enableControls
             // must bring it up to date at once.
             c.disableControls();
             c.insert(); c.field("Nazwisko").setValue("D"); c.post();
             c.first();
             c.enableControls();
         }, 2},
    };
    fillPeople(0);
    CursorTableModel model(*people);
    model.setColumns(peopleColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Step& step : steps) {
        step.act(*people);
        EXPECT_EQ(model.rowCount(), step.rows) << step.what;
        // With the cursor open, the current row is its record number, taken as 0 when that is
        // negative. With the cursor closed, the current row is -1.
        EXPECT_EQ(model.currentRow(), people->isOpen() ? qMax(0, people->recNo()) : -1) << step.what;
        // No row may show an empty name except the insert row.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_FALSE(cell(model, row, 0).isEmpty() && model.insertRow() != row) << step.what << " row " << row;
    }
}

TEST_F(CursorTableModelTest, AnEditableGridWritesThroughTheFieldAndShowsRefusals)
{
    fillPeople(20);
    // The validation hook refuses negative amounts when a value is set.
    people->hooks("Kwota").onValidate = [](store::Field& f) {
        if (f.asFloat() < 0)
            throw store::RuleError("Kwota musi być dodatnia !!!");
    };
    CursorGrid grid(dialogs);
    grid.setEditable(true);
    grid.bindCursor(*people, peopleColumns);
    QAbstractItemModel& model = *grid.model();
    people->setRecNo(4);

    // Only the cursor's current row is editable, and a calculated column never is.
    EXPECT_FALSE(model.flags(model.index(5, 1)) & Qt::ItemIsEditable); // not the current row
    EXPECT_FALSE(model.flags(model.index(4, 3)) & Qt::ItemIsEditable); // calculated
    // The edit text uses a decimal comma, and setData reads "12,5" the same way, putting the
    // cursor into Edit.
    EXPECT_EQ(model.data(model.index(4, 1), Qt::EditRole).toString(), "4,00");

    EXPECT_TRUE(model.setData(model.index(4, 1), "12,5"));
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
    EXPECT_EQ(people->field("Kwota").asFloat(), 12.5);

    // The refusal returns false, shows the rule's text, keeps 12.5 and leaves the cursor editing.
    EXPECT_FALSE(model.setData(model.index(4, 1), "-3"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Kwota musi być dodatnia !!!"});
    EXPECT_EQ(people->field("Kwota").asFloat(), 12.5);
    EXPECT_EQ(people->state(), store::Cursor::State::Edit);
}

} // namespace
} // namespace widgets::test
