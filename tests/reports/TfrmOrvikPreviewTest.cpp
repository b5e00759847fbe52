/*
 * Drives the print-preview window through its actions, page box, zoom slider, mouse wheel, and
 * file and printer commands, then checks what it shows. Every test starts from the shared fixture,
 * which supplies the window, a render(n) call that fills it with an n-page report, and fakes for
 * file dialogs, message boxes and printers. The fakes are scripted before an action fires: answers
 * are queued into files.saveAnswers, files.openAnswers or printers.setupAnswers. What the window
 * did is then read back from dialogs.shown(), files.titles and the printers fake. Tests that
 * depend on focus, geometry or wheel events show the window first and hide it at the end.
 */
#include "PreviewFixture.h"

#include "report/PreviewWidget.h"
#include "report/QrpFile.h"
#include "reports/QtPrinterService.h"
#include "support/WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QTest>
#include <QWheelEvent>

using namespace reportstest;

namespace {

// Every refused save case expects this text in its single message box, while every accepted case
// expects no box at all.
const QString WrongExtension = QString::fromUtf8("Rozszerzenie nazwy nie odpowiada wybranemu formatowi.");

TEST_F(PreviewTest, OperationsCarryTheirHintsAndKeys)
{
    // An empty key means the action has no shortcut: an empty string gives an empty QKeySequence,
    // so the comparison still holds.
    const struct {
        const char* name;
        const char* hint;
        const char* key;
    } cases[] = {
        {"actPrint", "Ctrl-P - Drukuj", "Ctrl+P"},
        {"actPrintSetup", "Ustawienia wydruku", ""},
        {"actZoom100", "F9 - Widok 100%", "F9"},
        {"actWholePage", "F11 - Cała strona", "F11"},
        {"actPageWidth", "F12 - Szerokość strony", "F12"},
        {"actFirstPage", "Pierwsza strona", ""},
        {"actPriorPage", "Poprzednia strona", ""},
        {"actNextPage", "Następna strona", ""},
        {"actLastPage", "Ostatnia strona", ""},
        {"actOpen", "Otwórz wydruk", "Ctrl+O"},
        {"actSave", "Zapisz wydruk", "Ctrl+S"},
        {"actClose", "Esc - zamknij", "Esc"},
        {"actHelp", "F1 - pomoc", "F1"},
    };
    for (const auto& c : cases) {
        QAction* a = action(c.name);
        // The test stops at the first missing action, because the lines after this one dereference
        // it.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.key))) << c.name;
    }
    EXPECT_EQ(window.findChild<QSlider*>("zoomSlider")->toolTip(), QString::fromUtf8("Powiększenie"));
    // Before anything is rendered, the title ends at the separator and has no report name.
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Podgląd wydruku : "));
}

TEST_F(PreviewTest, RenderingShowsProgressPagesAndEnablesSaving)
{
    // Saving stays off until a report has been rendered into the window.
    EXPECT_FALSE(window.canSave());
    render(5);
    EXPECT_EQ(window.pageCount(), 5);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(window.findChild<QLabel*>("progressPanel")->text(), QString::fromUtf8("  100 % wykonania"));
    EXPECT_EQ(pagePanel(), "Strona 1 z 5");
    EXPECT_EQ(box("pageCountBox")->text(), "5");
    EXPECT_TRUE(window.canSave());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Podgląd wydruku : Próba wydruku"));
}

TEST_F(PreviewTest, PageButtonsMoveAndAreEnabledOnlyWhereTheyLead)
{
    render(5);
    // The steps run in order on one window, so each starts on the page the one before left it: 1
    // to 2, then 5, back to 4, then 1. The back pair is enabled everywhere except page 1, and the
    // forward pair everywhere except the last page.
    const struct {
        const char* press;
        int page;
        bool backEnabled;
        bool forwardEnabled;
    } steps[] = {
        {"actNextPage", 2, true, true},
        {"actLastPage", 5, true, false},
        {"actPriorPage", 4, true, true},
        {"actFirstPage", 1, false, true},
    };
    for (const auto& s : steps) {
        action(s.press)->trigger();
        EXPECT_EQ(window.currentPage(), s.page) << s.press;
        EXPECT_EQ(pagePanel(), QStringLiteral("Strona %1 z 5").arg(s.page));
        EXPECT_EQ(box("pageBox")->text(), QString::number(s.page));
        EXPECT_EQ(action("actFirstPage")->isEnabled(), s.backEnabled) << s.press;
        EXPECT_EQ(action("actPriorPage")->isEnabled(), s.backEnabled) << s.press;
        EXPECT_EQ(action("actNextPage")->isEnabled(), s.forwardEnabled) << s.press;
        EXPECT_EQ(action("actLastPage")->isEnabled(), s.forwardEnabled) << s.press;
    }
}

TEST_F(PreviewTest, AOnePageReportDisablesAllFourPageButtons)
{
    render(1);
    // With one page, the current page is both the first and the last, so no direction is open.
    for (const char* name : {"actFirstPage", "actPriorPage", "actNextPage", "actLastPage"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_EQ(pagePanel(), "Strona 1 z 1");
}

TEST_F(PreviewTest, PageBoxGoesToTheTypedPageLimitedToTheCount)
{
    render(5);
    // The window is shown and made active so that key clicks reach the page box and focus changes
    // take effect.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // 99 is more than the five pages, so the window goes to page 5 and writes 5 back into the box.
    typeIntoPageBoxAndEnter("99");
    EXPECT_EQ(window.currentPage(), 5);
    EXPECT_EQ(box("pageBox")->text(), "5");

    typeIntoPageBoxAndEnter("3");
    EXPECT_EQ(window.currentPage(), 3);

    // A letter typed into the box gives the last good number back; an empty box goes nowhere.
    QTest::keyClick(box("pageBox"), Qt::Key_A);
    EXPECT_EQ(box("pageBox")->text(), "3");
    box("pageBox")->selectAll();
    QTest::keyClick(box("pageBox"), Qt::Key_Backspace);
    QTest::keyClick(box("pageBox"), Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), 3);

    // Leaving the box shows the current page again.
    box("pageBox")->setText("4");
    // Moving focus to the preview makes the box lose focus, which replaces the uncommitted 4 with
    // the current page, 3.
    window.findChild<report::PreviewWidget*>("preview")->setFocus();
    EXPECT_EQ(box("pageBox")->text(), "3");
    window.hide();
}

TEST_F(PreviewTest, ZoomSliderAndFitButtons)
{
    render(2);
    window.resize(900, 700);
    window.show();
    auto* slider = window.findChild<QSlider*>("zoomSlider");
    auto* label = window.findChild<QLabel*>("zoomLabel");
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 300);
    EXPECT_EQ(slider->singleStep(), 5);
    EXPECT_EQ(slider->pageStep(), 20);

    // Page-width fit sets the zoom itself, and the slider and label show it rounded. The page then
    // spans the viewport less one PageGap on each side, to within 2 pixels.
    action("actPageWidth")->trigger();
    const double width = window.preview().zoom();
    EXPECT_EQ(slider->value(), qRound(width));
    EXPECT_EQ(label->text(), QStringLiteral("%1 %").arg(qRound(width)));
    EXPECT_TRUE(action("actPageWidth")->isChecked());
    EXPECT_NEAR(window.preview().pagePixelSize().width(),
                window.preview().viewport()->width() - 2 * report::PreviewWidget::PageGap, 2);

    // Whole-page fit keeps the page height within the viewport. It also unchecks page width, so
    // the fit actions act as a single choice.
    action("actWholePage")->trigger();
    EXPECT_LE(window.preview().pagePixelSize().height(), window.preview().viewport()->height());
    EXPECT_TRUE(action("actWholePage")->isChecked());
    EXPECT_FALSE(action("actPageWidth")->isChecked());

    // Moving the slider by hand sets exactly that zoom and unchecks every fit action.
    slider->setValue(150);
    EXPECT_DOUBLE_EQ(window.preview().zoom(), 150);
    EXPECT_EQ(label->text(), "150 %");
    for (const char* fit : {"actZoom100", "actWholePage", "actPageWidth"})
        EXPECT_FALSE(action(fit)->isChecked()) << fit;

    action("actZoom100")->trigger();
    EXPECT_EQ(slider->value(), 100);
    EXPECT_TRUE(action("actZoom100")->isChecked());
    EXPECT_EQ(window.preview().pagePixelSize(), QSize(794, 1123));
    window.hide();
}

TEST_F(PreviewTest, MouseWheelScrollsOrTurnsPagesByItsModifier)
{
    render(3);
    window.show();
    // At 300 % the scroll bars have room to move, so the wheel cases below can change them.
    window.preview().setZoom(300);
    QWidget* viewport = window.preview().viewport();
    auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        // An angle delta of -120 on the y axis is one notch turned towards the user, and every
        // modifier case below uses it.
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // A plain wheel scrolls vertically, Ctrl scrolls horizontally, and Shift moves from page 1 to
    // page 2.
    wheel(Qt::NoModifier);
    EXPECT_EQ(window.preview().verticalScrollBar()->value(), 25);
    wheel(Qt::ControlModifier);
    EXPECT_EQ(window.preview().horizontalScrollBar()->value(), 25);
    wheel(Qt::ShiftModifier);
    EXPECT_EQ(window.currentPage(), 2);
    window.hide();
}

struct SaveCase {
    int filter; // 0 Report, 1 Text, 2 HTML, 3 CSV, 4 PDF
    const char* fileName;
    bool accepted;
};

TEST_F(PreviewTest, SavingChecksTheExtensionAgainstTheChosenFormat)
{
    render(3);
    // Extensions are compared without regard to case, as CSV and QRP show. A name with no
    // extension, or with the extension of another format, is refused.
    const SaveCase cases[] = {
        {2, "zestawienie.TXT", false}, // text name with the HTML filter
        {0, "zestawienie.txt", false},
        {1, "zestawienie", false},
        {1, "zestawienie.txt", true},
        {2, "zestawienie.htm", true},
        {3, "zestawienie.CSV", true},
        {4, "zestawienie.pdf", true},
        {0, "kopia.2003/zestawienie.QRP", true}, // a dot in the folder name does not count
    };
    // The folder for the last case has to exist before the save writes into it.
    QDir(dir.path()).mkpath("kopia.2003");
    for (const SaveCase& c : cases) {
        // Each case clears the dialog record and queues exactly one save answer, so the checks see
        // only that case's outcome.
        dialogs.clear();
        const QString path = dir.filePath(QString::fromUtf8(c.fileName));
        files.saveAnswers << kzp::FileDialogs::SaveChoice{path, c.filter};
        action("actSave")->trigger();
        EXPECT_EQ(QFile::exists(path), c.accepted) << c.fileName;
        if (c.accepted) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << c.fileName;
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1) << c.fileName;
            EXPECT_EQ(dialogs.last().text, WrongExtension);
            EXPECT_EQ(dialogs.last().caption, QString::fromUtf8("Nieprawidłowe rozszerzenie"));
        }
    }
    // The save dialog carries the action's title and offers the Report format first.
    EXPECT_EQ(files.titles.last(), "Zapisz wydruk");
    EXPECT_TRUE(files.lastFilters.first().startsWith("Report (*.QRP"));
    // zestawienie.txt comes only from the accepted text case, because the earlier .txt name under
    // the Report filter was refused. Its content holds the report rows as text.
    QFile text(dir.filePath("zestawienie.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QString::fromUtf8("Pozycja nr 3 — zażółć")));
}

TEST_F(PreviewTest, ASavedReportReopensWithTheSamePages)
{
    render(5);
    // The pages are kept before closing so that the reopened file can be compared with them.
    const auto rendered = window.pageSet();
    const QString path = dir.filePath("wydruk.QRP");
    files.saveAnswers << kzp::FileDialogs::SaveChoice{path, 0};
    action("actSave")->trigger();
    // Close detaches the pages and turns saving off. A report opened from a file stays unsaveable
    // as well.
    action("actClose")->trigger();
    EXPECT_FALSE(window.pageSet());
    EXPECT_FALSE(window.canSave());

    files.openAnswers << path;
    window.resize(900, 700);
    window.show();
    action("actOpen")->trigger();
    EXPECT_EQ(files.titles.last(), QString::fromUtf8("Otwórz wydruk"));
    ASSERT_TRUE(window.pageSet());
    EXPECT_EQ(*window.pageSet(), *rendered);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(pagePanel(), "Strona 1 z 5");
    EXPECT_FALSE(window.canSave());
    // After opening, page-width fit is checked, and a good file raises no message.
    EXPECT_TRUE(action("actPageWidth")->isChecked());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    window.hide();
}

TEST_F(PreviewTest, OpeningADamagedFileSaysWhyAndKeepsTheShownReport)
{
    render(2);
    const QString path = dir.filePath("zly.QRP");
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Only the first 100 bytes of a valid encoding are written, which gives a cut-off file.
    bad.write(report::QrpFile::encode(*window.pageSet()).left(100));
    bad.close();
    files.openAnswers << path;
    action("actOpen")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains("uszkodzony"));
    EXPECT_EQ(dialogs.last().icon, kzp::Dialogs::Icon::Error);
    // The failed open leaves the two rendered pages in place.
    EXPECT_EQ(window.pageCount(), 2);
}

TEST_F(PreviewTest, PrintSendsThePagesAndSettingsPrintOnlyWhenConfirmed)
{
    render(4);
    // The print action prints at once, while print setup prints only when its dialog is accepted.
    // Of the two setup calls, only the second adds a print, so there are two runs of four pages.
    action("actPrint")->trigger();
    printers.setupAnswers << false;
    action("actPrintSetup")->trigger();
    printers.setupAnswers << true;
    action("actPrintSetup")->trigger();
    EXPECT_EQ(printers.setupCalls, 2);
    EXPECT_EQ(printers.printedPageCounts, QList<int>({4, 4}));

    // A print that the service reports as failed is shown as an error box.
    printers.printSucceeds = false;
    action("actPrint")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1) << "a failed print is reported";
    EXPECT_EQ(dialogs.last().icon, kzp::Dialogs::Icon::Error);
}

TEST_F(PreviewTest, TextPrintWritesTheTextFileAndReportsACommandThatCannotStart)
{
    render(2);
    action("actTextPrint")->trigger();
    ASSERT_EQ(printers.textFiles.size(), 1);
    EXPECT_EQ(printers.textFiles.first(), kzp::TfrmOrvikPreview::textPrintFileName());
    EXPECT_TRUE(printers.textFiles.first().endsWith("/Tavo/R_Tirm.txt"));
    QFile file(printers.textFiles.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("Pozycja nr 2"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A real printer service pointed at a command that does not exist produces a real error text.
    // That text is then handed to the fake so the window shows it.
    kzp::QtPrinterService missing(dir.filePath("brak-polecenia-lp"));
    QString error;
    EXPECT_FALSE(missing.printTextFile(file.fileName(), &error));
    printers.textFailure = error;
    action("actTextPrint")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().caption, "Komunikat");
    EXPECT_TRUE(dialogs.last().text.contains("brak-polecenia-lp"));
}

TEST_F(PreviewTest, CloseGoesBackToPageOneAndDetaches)
{
    render(3);
    window.show();
    action("actLastPage")->trigger();
    // Escape closes the window from the last page. The hidden window holds no pages, cannot save,
    // and its page box is back at 1.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.pageSet());
    EXPECT_FALSE(window.canSave());
    EXPECT_EQ(box("pageBox")->text(), "1");
}

} // namespace

namespace {

TEST_F(PreviewTest, FitsTheSmallestScreenWithEveryButtonOnItsToolBar)
{
    render(3);
    // The joined misfit list is an empty string only when every widget fits the smallest screen;
    // on failure, the joined text names the misfits.
    EXPECT_EQ(kzp::test::misfitsOnSmallestScreen(window).join(" | ").toStdString(), "");
    auto* bar = window.findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    QWidget* help = bar->widgetForAction(action("actHelp"));
    ASSERT_TRUE(help) << "F1 has its button on the tool bar";
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(box("pageCountBox")->isVisible());
}

TEST_F(PreviewTest, EachReportShowsItsOwnTitle)
{
    render(1);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Podgląd wydruku : Próba wydruku"));
    // A second report with an empty title, rendered into the same window, leaves only the title
    // prefix and separator.
    auto untitled = pagesReport(1, &row);
    untitled->setTitle(QString());
    window.renderReport(*untitled);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Podgląd wydruku : "));
}

} // namespace
