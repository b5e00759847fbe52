/*
 * Shows a report's pages in a modal preview and offers printing, zooming, paging, opening and
 * saving page files, and a plain-text print. renderReport runs a report into a PageSet while the
 * status bar shows progress. attach hands the pages to the PreviewWidget and names the printer's
 * document. refreshPageStatus keeps the page texts and the enabled state of the operations in step
 * with the widget. One QPrinter lives as long as the window, and every close path goes through
 * closePreview, which returns to page 1 and drops the pages.
 */
#include "reports/TfrmOrvikPreview.h"

#include "common/Dialogs.h"
#include "report/ExportFormat.h"
#include "report/PreviewWidget.h"
#include "report/QrpFile.h"
#include "report/Report.h"
#include "report/TextExport.h"
#include "reports/FileDialogs.h"
#include "reports/PrinterService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace kzp {

namespace {

const QString MessageCaption = QStringLiteral("Komunikat");
// The amount handed to PreviewWidget::scrollBy for each wheel event over the page view.
constexpr int WheelStep = 25;

} // namespace

TfrmOrvikPreview::TfrmOrvikPreview(Dialogs& dialogs, FileDialogs& files, PrinterService& printers, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_files(files), m_printers(printers),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmOrvikPreview"));
    setWindowTitle(QStringLiteral("Podgląd wydruku : "));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 700); // whole on a 1024 x 768 screen with its title bar
    buildWindow();
    // With no pages yet, this sets the page texts to 1 of 1 and disables printing and text print.
    refreshPageStatus();
}

TfrmOrvikPreview::~TfrmOrvikPreview() = default;

// Every operation is added to the dialog itself, so its window-wide shortcut works wherever the
// focus is in it. An empty hint leaves the status tip empty, but the tooltip falls back to the
// text. An empty key sequence sets no shortcut.
QAction* TfrmOrvikPreview::addOperation(const QString& name, const QString& text, const QString& hint,
                                        const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? text : hint);
    action->setStatusTip(hint);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(action);
    return action;
}

void TfrmOrvikPreview::buildWindow()
{
    QStyle* st = style();
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));

    m_print = addOperation(QStringLiteral("actPrint"), QStringLiteral("Drukuj"), QStringLiteral("Ctrl-P - Drukuj"), QKeySequence(QStringLiteral("Ctrl+P")));
    m_printSetup = addOperation(QStringLiteral("actPrintSetup"), QStringLiteral("Ustawienia"), QStringLiteral("Ustawienia wydruku"), {});
    m_zoom100 = addOperation(QStringLiteral("actZoom100"), QStringLiteral("100%"), QStringLiteral("F9 - Widok 100%"), QKeySequence(Qt::Key_F9));
    m_wholePage = addOperation(QStringLiteral("actWholePage"), QStringLiteral("Cała strona"), QStringLiteral("F11 - Cała strona"), QKeySequence(Qt::Key_F11));
    m_pageWidth = addOperation(QStringLiteral("actPageWidth"), QStringLiteral("Szerokość"), QStringLiteral("F12 - Szerokość strony"), QKeySequence(Qt::Key_F12));
    // The paging, open, save and close operations have no text and show only the standard icons
    // set below.
    m_first = addOperation(QStringLiteral("actFirstPage"), QString(), QStringLiteral("Pierwsza strona"), {});
    m_prior = addOperation(QStringLiteral("actPriorPage"), QString(), QStringLiteral("Poprzednia strona"), {});
    m_next = addOperation(QStringLiteral("actNextPage"), QString(), QStringLiteral("Następna strona"), {});
    m_last = addOperation(QStringLiteral("actLastPage"), QString(), QStringLiteral("Ostatnia strona"), {});
    m_open = addOperation(QStringLiteral("actOpen"), QString(), QStringLiteral("Otwórz wydruk"), QKeySequence(QStringLiteral("Ctrl+O")));
    m_save = addOperation(QStringLiteral("actSave"), QString(), QStringLiteral("Zapisz wydruk"), QKeySequence(QStringLiteral("Ctrl+S")));
    m_textPrint = addOperation(QStringLiteral("actTextPrint"), QStringLiteral("Tekst"), QString(), {});
    m_help = addOperation(QStringLiteral("actHelp"), QStringLiteral("Pomoc"), QStringLiteral("F1 - pomoc"), QKeySequence(Qt::Key_F1));
    m_close = addOperation(QStringLiteral("actClose"), QString(), QStringLiteral("Esc - zamknij"), QKeySequence(Qt::Key_Escape));

    m_first->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
    m_prior->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
    m_next->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
    m_last->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
    m_open->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    m_save->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    m_close->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    // The three fit operations are checkable. showZoom checks the one used, and moving the slider
    // unchecks all of them.
    for (QAction* fit : {m_zoom100, m_wholePage, m_pageWidth})
        fit->setCheckable(true);

    m_zoomSlider = new QSlider(Qt::Horizontal, bar);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setToolTip(QStringLiteral("Powiększenie"));
    // Zoom is in percent, from 10 to 300, starting at 100 to match the label.
    m_zoomSlider->setRange(10, 300);
    m_zoomSlider->setSingleStep(5);
    m_zoomSlider->setPageStep(20);
    m_zoomSlider->setValue(100);
    m_zoomSlider->setFixedWidth(80);
    m_zoomLabel = new QLabel(QStringLiteral("100 %"), bar);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(48);
    m_pageBox = new QLineEdit(QStringLiteral("1"), bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setFixedWidth(40);
    m_pageBox->setAlignment(Qt::AlignRight);
    // The filter switches the page box's background on focus changes and resets its text when
    // focus leaves.
    m_pageBox->installEventFilter(this);
    m_pageCountBox = new QLineEdit(QStringLiteral("1"), bar);
    m_pageCountBox->setObjectName(QStringLiteral("pageCountBox"));
    // The count box only shows the page total and never takes focus.
    m_pageCountBox->setReadOnly(true);
    m_pageCountBox->setFocusPolicy(Qt::NoFocus);
    m_pageCountBox->setFixedWidth(40);
    m_pageCountBox->setAlignment(Qt::AlignRight);
    // The page box is white only while it is being typed in.
    m_pageBox->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));

    bar->addAction(m_print);
    bar->addAction(m_printSetup);
    bar->addSeparator();
    bar->addAction(m_zoom100);
    bar->addAction(m_wholePage);
    bar->addAction(m_pageWidth);
    bar->addWidget(m_zoomSlider);
    bar->addWidget(m_zoomLabel);
    bar->addSeparator();
    bar->addAction(m_first);
    bar->addAction(m_prior);
    bar->addWidget(m_pageBox);
    bar->addWidget(new QLabel(QStringLiteral(" z "), bar));
    bar->addWidget(m_pageCountBox);
    bar->addAction(m_next);
    bar->addAction(m_last);
    bar->addSeparator();
    bar->addAction(m_open);
    bar->addAction(m_save);
    bar->addAction(m_textPrint);
    bar->addAction(m_help);
    bar->addSeparator();
    bar->addAction(m_close);

    m_preview = new report::PreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // Wheel events over the page view go through eventFilter, which replaces the widget's own
    // wheel handling.
    m_preview->viewport()->installEventFilter(this);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_progressPanel = new QLabel(status);
    m_progressPanel->setObjectName(QStringLiteral("progressPanel"));
    m_progressPanel->setMinimumWidth(160);
    m_pagePanel = new QLabel(status);
    m_pagePanel->setObjectName(QStringLiteral("pagePanel"));
    status->addWidget(m_progressPanel);
    status->addWidget(m_pagePanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(status);

    connect(m_print, &QAction::triggered, this, &TfrmOrvikPreview::printPages);
    connect(m_printSetup, &QAction::triggered, this, &TfrmOrvikPreview::printWithSettings);
    connect(m_zoom100, &QAction::triggered, this, &TfrmOrvikPreview::zoom100);
    connect(m_wholePage, &QAction::triggered, this, &TfrmOrvikPreview::wholePage);
    connect(m_pageWidth, &QAction::triggered, this, &TfrmOrvikPreview::pageWidth);
    connect(m_first, &QAction::triggered, this, &TfrmOrvikPreview::firstPage);
    connect(m_prior, &QAction::triggered, this, &TfrmOrvikPreview::priorPage);
    connect(m_next, &QAction::triggered, this, &TfrmOrvikPreview::nextPage);
    connect(m_last, &QAction::triggered, this, &TfrmOrvikPreview::lastPage);
    connect(m_open, &QAction::triggered, this, &TfrmOrvikPreview::openReport);
    connect(m_save, &QAction::triggered, this, &TfrmOrvikPreview::saveReport);
    connect(m_textPrint, &QAction::triggered, this, &TfrmOrvikPreview::textPrint);
    connect(m_close, &QAction::triggered, this, &TfrmOrvikPreview::closePreview);
    // Help has no pages yet: the key is taken so it does nothing else.
    connect(m_zoomSlider, &QSlider::valueChanged, this, &TfrmOrvikPreview::onSliderMoved);
    // textEdited fires only on typing, so the setText calls in this window do not re-enter
    // onPageBoxEdited.
    connect(m_pageBox, &QLineEdit::textEdited, this, &TfrmOrvikPreview::onPageBoxEdited);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &TfrmOrvikPreview::onPageBoxEnter);
    // Every page change in the widget, whatever caused it, refreshes the status texts and
    // operations.
    connect(m_preview, &report::PreviewWidget::pageChanged, this, [this] { refreshPageStatus(); });
    // Saving stays off until a report has been rendered.
    m_save->setEnabled(false);
}

void TfrmOrvikPreview::showReport(report::Report& report)
{
    // Rendering happens before the modal loop, so the window opens with the pages already made.
    renderReport(report);
    exec();
}

void TfrmOrvikPreview::renderReport(report::Report& report)
{
    // The old pages are dropped first, so the widget's page count is 0 while the report runs.
    detach();
    // Each report shows its own title; one without a title leaves none of the previous one.
    setWindowTitle(QStringLiteral("Podgląd wydruku : ") + report.title());
    // report.run gets a progress callback that updates the status bar. Its result becomes a shared
    // PageSet held by the preview widget.
    auto pages = std::make_shared<report::PageSet>(report.run([this](int percent) { showProgress(percent); }));
    attach(std::move(pages));
    m_save->setEnabled(true);
    // The width fit is unchecked, though the zoom itself stays as it was.
    m_pageWidth->setChecked(false);
}

void TfrmOrvikPreview::attach(std::shared_ptr<const report::PageSet> pages)
{
    m_preview->setPageSet(std::move(pages));
    // The printer's document name is the page set's title, or empty when the widget holds no set.
    m_printer->setDocName(m_preview->pageSet() ? m_preview->pageSet()->title : QString());
    refreshPageStatus();
}

void TfrmOrvikPreview::detach()
{
    m_preview->clear();
    refreshPageStatus();
}

std::shared_ptr<const report::PageSet> TfrmOrvikPreview::pageSet() const { return m_preview->pageSet(); }
int TfrmOrvikPreview::currentPage() const { return m_preview->currentPage(); }
int TfrmOrvikPreview::pageCount() const { return m_preview->pageCount(); }
bool TfrmOrvikPreview::canSave() const { return m_save->isEnabled(); }

void TfrmOrvikPreview::showProgress(int percent)
{
    m_progressPanel->setText(QStringLiteral("  %1 % wykonania").arg(percent));
    // From 100 percent on, the count box is set from the widget's page count, at least 1.
    if (percent >= 100)
        m_pageCountBox->setText(QString::number(std::max(1, m_preview->pageCount())));
    // Events are processed only while the window is visible, and user input is excluded. The label
    // repaints during the run, but no click or key can start another operation.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmOrvikPreview::refreshPageStatus()
{
    // Both values are at least 1, so an empty preview shows Strona 1 z 1 with all four paging
    // operations disabled.
    const int count = std::max(1, m_preview->pageCount());
    const int page = std::max(1, m_preview->currentPage());
    m_pagePanel->setText(QStringLiteral("Strona %1 z %2").arg(page).arg(count));
    // Text being typed in the page box is not overwritten, but the remembered good text and typed
    // page still follow the current page.
    if (!m_pageBox->hasFocus())
        m_pageBox->setText(QString::number(page));
    m_lastGoodPageText = QString::number(page);
    m_typedPage = page;
    m_pageCountBox->setText(QString::number(count));
    // On page 3 of 3, first and prior are enabled and next and last are disabled.
    m_first->setEnabled(page > 1);
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    // Printing depends on the real page count, not the clamped one used for the texts.
    const bool hasPages = m_preview->pageCount() > 0;
    m_print->setEnabled(hasPages);
    m_printSetup->setEnabled(hasPages);
    m_textPrint->setEnabled(hasPages);
}

void TfrmOrvikPreview::firstPage() { goToPage(1); }
// Prior and next pass the neighbouring number to the widget without a check. The page the widget
// settles on decides what goToPage shows.
void TfrmOrvikPreview::priorPage() { goToPage(m_preview->currentPage() - 1); }
void TfrmOrvikPreview::nextPage() { goToPage(m_preview->currentPage() + 1); }
void TfrmOrvikPreview::lastPage() { goToPage(m_preview->pageCount()); }

void TfrmOrvikPreview::goToPage(int page)
{
    m_preview->setCurrentPage(page);
    // The box is set even while focused, since navigation confirms the page; refreshPageStatus
    // then updates the rest.
    m_pageBox->setText(QString::number(std::max(1, m_preview->currentPage())));
    refreshPageStatus();
}

void TfrmOrvikPreview::onPageBoxEdited(const QString& text)
{
    // An empty box is allowed while typing and counts as page 1.
    if (text.isEmpty()) {
        m_typedPage = 1;
        return;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    // Text that is not a number is replaced by the last good text. Typing x after 12 puts 12 back.
    if (!ok) {
        m_pageBox->setText(m_lastGoodPageText);
        return;
    }
    m_typedPage = n;
    m_lastGoodPageText = text;
}

void TfrmOrvikPreview::onPageBoxEnter()
{
    // Enter with an empty or non-numeric box does nothing.
    const QString text = m_pageBox->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return;
    // Numbers above the count are lowered to it, so 15 in a 9-page report goes to page 9. Lower
    // numbers go to the widget as typed.
    goToPage(std::min(n, m_preview->pageCount()));
}

void TfrmOrvikPreview::onSliderMoved(int value)
{
    // Any slider move, by mouse or keys, ends the fit modes.
    for (QAction* fit : {m_zoom100, m_wholePage, m_pageWidth})
        fit->setChecked(false);
    m_preview->setZoom(value);
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(value));
}

void TfrmOrvikPreview::showZoom(double percent, QAction* pressed)
{
    // Fit results are rounded to whole percent, so 87.6 shows as 88.
    const int shown = int(std::lround(percent));
    {
        // The blocker keeps this setValue from reaching onSliderMoved, which would uncheck the fit
        // just chosen and reset the zoom to the rounded value. QSlider clamps the value into 10 to
        // 300, while the label still shows the rounded percentage.
        const QSignalBlocker block(m_zoomSlider);
        m_zoomSlider->setValue(shown);
    }
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(shown));
    for (QAction* fit : {m_zoom100, m_wholePage, m_pageWidth})
        fit->setChecked(fit == pressed);
}

void TfrmOrvikPreview::zoom100()
{
    // Only 100% sets the zoom directly; the two fits take the zoom that the widget computes and
    // returns.
    m_preview->setZoom(100);
    showZoom(100, m_zoom100);
}

void TfrmOrvikPreview::wholePage()
{
    showZoom(m_preview->fitWholePage(), m_wholePage);
}

void TfrmOrvikPreview::pageWidth()
{
    showZoom(m_preview->fitWidth(), m_pageWidth);
}

bool TfrmOrvikPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (m_preview && watched == m_preview->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Vertical wheel movement is used when there is any, otherwise horizontal. An event with
        // neither is swallowed.
        const int d = delta.y() != 0 ? delta.y() : delta.x();
        if (d == 0)
            return true;
        const int direction = d > 0 ? -1 : 1; // wheel away from the user goes up / back
        // Shift turns pages, Control scrolls sideways and a plain wheel scrolls vertically, one
        // step per event.
        if (wheel->modifiers() & Qt::ShiftModifier)
            goToPage(m_preview->currentPage() + direction);
        else if (wheel->modifiers() & Qt::ControlModifier)
            m_preview->scrollBy(direction * WheelStep, 0);
        else
            m_preview->scrollBy(0, direction * WheelStep);
        // The wheel event is always consumed here, so the view does not scroll a second time.
        return true;
    }
    if (m_preview && watched == m_pageBox) {
        if (event->type() == QEvent::FocusIn)
            m_pageBox->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        else if (event->type() == QEvent::FocusOut) {
            // Leaving the box discards unconfirmed typing by putting back the current page number.
            m_pageBox->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
            m_pageBox->setText(QString::number(std::max(1, m_preview->currentPage())));
        }
    }
    // All other events, including the page box's focus events, go on to the default handling.
    return QDialog::eventFilter(watched, event);
}

void TfrmOrvikPreview::printPages()
{
    const auto pages = m_preview->pageSet();
    // Nothing happens without pages. A failed print from the printer service is reported to the
    // user.
    if (!pages || pages->isEmpty())
        return;
    if (!m_printers.print(*pages, *m_printer))
        m_dialogs.error(QStringLiteral("Nie można uruchomić drukowania."), MessageCaption);
}

void TfrmOrvikPreview::printWithSettings()
{
    // Printing follows only when the printer service's setup answers true.
    if (m_printers.setup(*m_printer, this))
        printPages();
}

void TfrmOrvikPreview::openReport()
{
    // Only the first export format's filter is offered for opening.
    const QString path = m_files.openFileName(this, QStringLiteral("Otwórz wydruk"),
                                              report::exportFormats().first().filter());
    if (path.isEmpty())
        return;
    auto pages = std::make_shared<report::PageSet>();
    QString error;
    // A wait cursor covers the load. On failure the loader's error text is shown and the current
    // pages stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = report::QrpFile::load(path, *pages, &error);
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        m_dialogs.error(error, QStringLiteral("Otwórz wydruk"));
        return;
    }
    attach(std::move(pages));
    // A loaded file opens at page 1 with saving disabled, then is fitted to the page width.
    goToPage(1);
    m_save->setEnabled(false);
    refreshPageStatus();
    pageWidth();
}

void TfrmOrvikPreview::saveReport()
{
    const auto pages = m_preview->pageSet();
    if (!pages || !m_save->isEnabled())
        return;
    const QList<report::ExportFormat> formats = report::exportFormats();
    QStringList filters;
    for (const report::ExportFormat& f : formats)
        filters << f.filter();
    const auto choice = m_files.saveFileName(this, QStringLiteral("Zapisz wydruk"), filters);
    // A cancelled dialog, an empty name or a filter index outside the format list ends the save
    // silently.
    if (!choice || choice->fileName.isEmpty() || choice->filterIndex < 0 || choice->filterIndex >= formats.size())
        return;
    const report::ExportFormat& format = formats[choice->filterIndex];
    // The file's extension must suit the chosen format by ExportFormat::acceptsExtension. A
    // mismatch warns and writes nothing.
    if (!format.acceptsExtension(QFileInfo(choice->fileName).suffix())) {
        m_dialogs.show({QStringLiteral("Rozszerzenie nazwy nie odpowiada wybranemu formatowi."),
                        QStringLiteral("Nieprawidłowe rozszerzenie"), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
        return;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = report::exportPages(*pages, choice->fileName, format.kind, &error);
    QApplication::restoreOverrideCursor();
    if (!saved)
        m_dialogs.error(error, QStringLiteral("Zapisz wydruk"));
}

QString TfrmOrvikPreview::textPrintFileName()
{
    const QString temp = QDir::tempPath();
    // With no temp path, the folder is relative to the working directory. The fixed file name
    // means each text print replaces the previous file.
    const QString folder = temp.isEmpty() ? QStringLiteral("Tavo") : temp + QStringLiteral("/Tavo");
    return folder + QStringLiteral("/R_Tirm.txt");
}

void TfrmOrvikPreview::textPrint()
{
    const auto pages = m_preview->pageSet();
    if (!pages || pages->isEmpty())
        return;
    const QString path = textPrintFileName();
    // The folder is created if missing, and any old file is removed before writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QString error;
    // The file is printed only when saving it succeeded. Either failure shows the error text after
    // the fixed message.
    if (!report::saveText(*pages, path, &error) || !m_printers.printTextFile(path, &error))
        m_dialogs.error(QStringLiteral("Nie można wydrukować tekstu: ") + error, MessageCaption);
}

void TfrmOrvikPreview::closePreview()
{
    // The preview goes back to page 1 before the pages are dropped.
    goToPage(1);
    // QDialog::reject is called directly, so the overridden reject is not re-entered. It runs only
    // when the window is visible, so closePreview also cleans up a hidden window.
    if (isVisible())
        QDialog::reject();
    detach();
    m_save->setEnabled(false);
}

void TfrmOrvikPreview::reject()
{
    // Rejecting the dialog takes the same cleanup as the close operation and closeEvent.
    closePreview();
}

void TfrmOrvikPreview::closeEvent(QCloseEvent* event)
{
    closePreview();
    // The close event is always accepted after the cleanup.
    event->accept();
}

} // namespace kzp
