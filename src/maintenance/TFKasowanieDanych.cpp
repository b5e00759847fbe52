/*
 * Builds the data-purge dialog: the fund's name, a year spinner and a warning, and it hands the
 * chosen year to a DataPurge member when Kasuj is clicked. DataPurge reports the start and end of
 * its work through onWorkStarting and onWorkEnded, which show the wait panel and set the wait
 * cursor; m_waiting pairs the two so the cursor is restored only once. showWindow calls prepare
 * before the modal loop and keeps the data-purge batch mode on for as long as the loop runs.
 */
#include "maintenance/TFKasowanieDanych.h"

#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

TFKasowanieDanych::TFKasowanieDanych(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), lblKasa(new QLabel(this)), SpinEditRok(new QSpinBox(this)),
      pnlCzekaj(new QLabel(QStringLiteral("Proszę czekać ...."), this)),
      btnKasuj(new QPushButton(QStringLiteral("Kasuj ....."), this)),
      btnAnuluj(new QPushButton(QStringLiteral("Anuluj"), this)), m_ctx(ctx), m_purge(ctx)
{
    setObjectName(QStringLiteral("TFKasowanieDanych"));
    setWindowTitle(QStringLiteral("Kasowanie danych "));
    QFont bold = lblKasa->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblKasa->setFont(bold);
    lblKasa->setAlignment(Qt::AlignCenter);
    // Years outside 1998–2100 cannot be chosen, and the spin box clamps prepare's default into
    // this range.
    SpinEditRok->setRange(1998, 2100);
    SpinEditRok->setFont(bold);
    SpinEditRok->setMinimumWidth(90);
    auto* yearLabel = new QLabel(QStringLiteral("Kasownie danych do 31 grudnia roku :"), this);
    yearLabel->setBuddy(SpinEditRok);

    auto* warning = new QFrame(this);
    warning->setFrameShape(QFrame::StyledPanel);
    warning->setStyleSheet(QStringLiteral("QFrame { background: #fff8dc; } QLabel { color: #a00000; }"));
    auto* warningLayout = new QVBoxLayout(warning);
    warningLayout->addWidget(new QLabel(QStringLiteral("Zostana skasowane dane o  do wybranego roku, "), warning));
    warningLayout->addWidget(
        new QLabel(QStringLiteral("Powstanie  STAN (bilans) na 31.grudnia wybranego roku."), warning));

    pnlCzekaj->setAlignment(Qt::AlignCenter);
    pnlCzekaj->setFrameShape(QFrame::Panel);
    pnlCzekaj->setFrameShadow(QFrame::Raised);
    pnlCzekaj->setFont(bold);
    pnlCzekaj->setMinimumHeight(40);
    // Hidden until DataPurge starts its work.
    pnlCzekaj->hide();

    btnKasuj->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnAnuluj->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnKasuj->setAutoDefault(false);
    btnAnuluj->setAutoDefault(false);
    // The system date is read here and passed on, because purge itself takes the date as a
    // parameter.
    connect(btnKasuj, &QPushButton::clicked, this, [this] { purge(QDate::currentDate()); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    m_purge.onWorkStarting = [this] {
        m_waiting = true;
        pnlCzekaj->show();
        btnKasuj->setEnabled(false);
        btnAnuluj->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Events other than user input are handled once, so the panel and the cursor are painted
        // before the long work blocks the thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_purge.onWorkEnded = [this] {
        // onWorkEnded can be called both by DataPurge and by purge; the flag makes the second
        // call, or a call without a start, leave the override cursor alone.
        if (!m_waiting)
            return;
        m_waiting = false;
        pnlCzekaj->hide();
        QApplication::restoreOverrideCursor();
    };

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(SpinEditRok);
    yearRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnKasuj);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblKasa);
    layout->addSpacing(6);
    layout->addLayout(yearRow);
    layout->addWidget(warning);
    layout->addWidget(pnlCzekaj);
    layout->addLayout(buttons);
    setTabOrder(SpinEditRok, btnKasuj);
    setTabOrder(btnKasuj, btnAnuluj);
}

void TFKasowanieDanych::prepare()
{
    // With no open fund table the label stays empty.
    lblKasa->setText(m_ctx.dm.TKasy.isOpen() ? m_ctx.dm.TKasy.field("NazwaKasy").asString().trimmed() : QString());
    const int year = m_ctx.session.processingDate.year;
    // The default is three years before the session's processing year, falling back to the current
    // year when the session has none (0 or less).
    SpinEditRok->setValue((year > 0 ? year : QDate::currentDate().year()) - 3);
    SpinEditRok->setFocus();
}

int TFKasowanieDanych::showWindow()
{
    prepare();
    // The guard is held across exec(), so the batch mode lasts as long as the window is shown.
    BatchModeGuard batch(m_ctx.batch.dataPurge);
    return exec();
}

DataPurge::Result TFKasowanieDanych::purge(const QDate& today)
{
    DataPurge::Result result;
    // result keeps its default value if the work does not finish.
    widgets::runCommand(m_ctx.dialogs, [&] { result = m_purge.run(SpinEditRok->value(), today); });
    m_purge.onWorkEnded(); // also when the work ended by an exception
    // The buttons are enabled again here, because onWorkEnded does not undo the disabling done by
    // onWorkStarting.
    btnKasuj->setEnabled(true);
    btnAnuluj->setEnabled(true);
    // The window closes after every run, successful or not.
    accept();
    return result;
}

} // namespace kzp
