/*
 * Builds the copy window and implements CopyObserver so that FileCopier can report into it.
 * prepare has FileCopier confirm the parameters and marks a copy as pending; showEvent then
 * schedules copy() on the event loop, so the copy runs inside exec() once the window is visible.
 * During the copy, each observer call updates the log, the gauges or the path labels and lets
 * paint events through at most once every 40 ms. Closing and Esc are refused while m_copying is
 * set.
 */
#include "maintenance/TFKopiowaniePlikow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kzp {

TFKopiowaniePlikow::TFKopiowaniePlikow(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), Memo1(new QPlainTextEdit(this)), GZbiory(new QProgressBar(this)),
      GKatalogi(new QProgressBar(this)), LZbiory(new QLabel(this)), LKatalogi(new QLabel(this)),
      btnZamknij(new QPushButton(QStringLiteral("Zamknij"), this)), m_copier(dialogs)
{
    setObjectName(QStringLiteral("TFKopiowaniePlikow"));
    setWindowTitle(QStringLiteral("Archiwizacja"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    for (QProgressBar* gauge : {GZbiory, GKatalogi}) {
        // A 0–1 range with value 0 shows an empty gauge before the first report; the format shows
        // position over maximum, for example 3 / 12.
        gauge->setRange(0, 1);
        gauge->setValue(0);
        gauge->setFormat(QStringLiteral("%v / %m"));
    }
    GZbiory->setObjectName(QStringLiteral("GZbiory"));
    GKatalogi->setObjectName(QStringLiteral("GKatalogi"));
    LZbiory->setObjectName(QStringLiteral("LZbiory"));
    LKatalogi->setObjectName(QStringLiteral("LKatalogi"));
    for (QLabel* label : {LZbiory, LKatalogi}) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setMinimumWidth(200);
        // The Ignored width policy lets the window shrink below long paths, and showShortened then
        // fits the text to whatever width the label has.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    btnZamknij->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnZamknij->setDefault(true);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* gauges = new QGridLayout;
    gauges->addWidget(new QLabel(QStringLiteral("Zbiory:"), this), 0, 0);
    gauges->addWidget(GZbiory, 0, 1);
    gauges->addWidget(LZbiory, 1, 1);
    gauges->addWidget(new QLabel(QStringLiteral("Katalogi:"), this), 2, 0);
    gauges->addWidget(GKatalogi, 2, 1);
    gauges->addWidget(LKatalogi, 3, 1);
    gauges->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(gauges);
    layout->addLayout(buttons);
    resize(720, 480);
}

bool TFKopiowaniePlikow::prepare(const CopyParameters& parameters)
{
    // The caption is set even when the copy is then refused.
    setWindowTitle(FileCopier::caption(parameters));
    if (!m_copier.confirm(parameters))
        return false;
    m_parameters = parameters;
    // Marks the copy to be run on the next show.
    m_pending = true;
    return true;
}

bool TFKopiowaniePlikow::start(const CopyParameters& parameters)
{
    if (!prepare(parameters))
        return false;
    // The copy itself starts from showEvent inside this modal loop.
    exec();
    return true;
}

void TFKopiowaniePlikow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_pending)
        QTimer::singleShot(0, this, [this] {
            if (m_pending)
                copy();
        });
}

FileCopier::Result TFKopiowaniePlikow::copy()
{
    // Cleared first so that a later show does not start the copy again.
    m_pending = false;
    m_copying = true;
    Memo1->clear();
    // Zamknij stays disabled for the whole run, in addition to the refused close and Esc.
    btnZamknij->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starting the timer here makes observer calls in the first 40 ms skip painting.
    m_sincePaint.start();
    m_result = m_copier.run(m_parameters, *this);
    // Without onCopied, completeness is just the copier's own ok(); with it, the callback decides
    // and may write to the log through this window.
    m_completed = onCopied ? onCopied(m_result, *this) : m_result.ok();
    QApplication::restoreOverrideCursor();
    m_copying = false;
    btnZamknij->setEnabled(true);
    btnZamknij->setFocus();
    return m_result;
}

void TFKopiowaniePlikow::keepPainting()
{
    // One thread: the window is painted between files, not on every call.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < 40)
        return;
    // The timer restarts after each paint, so calls at 10, 30 and 45 ms after the start paint only
    // at 45; a timer that was never started paints at once.
    m_sincePaint.restart();
    // User input is excluded, so clicks and keys are not handled in the middle of the copy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFKopiowaniePlikow::log(const QString& line)
{
    Memo1->appendPlainText(line);
    keepPainting();
}

void TFKopiowaniePlikow::folderGauge(int position, int maximum)
{
    // qMax keeps the range at least 0–1, since a 0–0 range would turn the bar into a busy
    // indicator.
    GKatalogi->setRange(0, qMax(1, maximum));
    GKatalogi->setValue(position);
    keepPainting();
}

void TFKopiowaniePlikow::fileGauge(int position, int maximum)
{
    GZbiory->setRange(0, qMax(1, maximum));
    GZbiory->setValue(position);
    keepPainting();
}

void TFKopiowaniePlikow::currentFile(const QString& text)
{
    showShortened(LZbiory, text);
    keepPainting();
}

void TFKopiowaniePlikow::currentFolders(const QString& text)
{
    showShortened(LKatalogi, text);
    keepPainting();
}

void TFKopiowaniePlikow::showShortened(QLabel* label, const QString& text)
{
    label->setToolTip(text);
    // The text is elided to the label's current width; the tooltip keeps the full text for
    // resizeEvent.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
}

void TFKopiowaniePlikow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The full text is taken back from the tooltip and shortened again for the new width.
    for (QLabel* label : {LZbiory, LKatalogi})
        showShortened(label, label->toolTip());
}

void TFKopiowaniePlikow::closeEvent(QCloseEvent* event)
{
    // A close request during the copy is ignored until the copy has finished.
    if (m_copying)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFKopiowaniePlikow::reject()
{
    // Esc arrives here and does nothing while the copy runs.
    if (!m_copying)
        QDialog::reject();
}

} // namespace kzp
