/*
 * Dialog that asks for the day the processing month's deductions are dated with, then runs
 * DeductionGeneration with a progress gauge. showWindow calls prepare and then runs the modal
 * loop. prepare sets the picker to the session's processing date, or to today when that date is
 * invalid, and writes the month into the title. generate refuses a day whose year or month differs
 * from the processing date. Otherwise it runs the generation inside widgets::runCommand, keeps its
 * Result in m_result for lastResult, and accepts the dialog.
 */
#include "cycle/TfrmGenerujPotracenia.h"

#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "widgets/CommandBoundary.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

TfrmGenerujPotracenia::TfrmGenerujPotracenia(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_title(new QLabel(this)), m_date(new QDateEdit(this)),
      m_gauge(new QProgressBar(this)), m_generate(new QPushButton(QStringLiteral("Generuj"), this)),
      m_cancel(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("TfrmGenerujPotracenia"));
    setWindowTitle(QStringLiteral("Generowanie Potrąceń"));
    m_title->setObjectName(QStringLiteral("LabTyt"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setStyleSheet(QStringLiteral("color: #00007f"));
    m_date->setObjectName(QStringLiteral("DTPGenerowania"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_gauge->setObjectName(QStringLiteral("CGauge1"));
    // A range of 0..1 at value 0 shows an empty bar until the first progress call switches the
    // gauge to percents.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_generate->setObjectName(QStringLiteral("BBGeneruj"));
    m_generate->setToolTip(QStringLiteral("Generuj potracenia"));
    m_generate->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_generate->setDefault(true);
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_cancel->setAutoDefault(false);
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Podaj datę z jaką będa wygenerowane potrącenia"), this));
    dateRow->addWidget(m_date);
    dateRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_generate);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addLayout(dateRow);
    layout->addWidget(m_gauge);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    setTabOrder(m_date, m_generate);
    setTabOrder(m_generate, m_cancel);
}

void TfrmGenerujPotracenia::prepare()
{
    const DateTriple& processing = m_ctx.session.processingDate;
    const QDate date = processing.toDate();
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    // The month number is written without padding, so month 3 reads as the year followed by .3.
    m_title->setText(QStringLiteral("Zostaną wygenerowane   potrącenia ( raty  wkłady i wpisowe)\n                za miesiąc  :  ")
                     + QString::number(processing.year) + QLatin1Char('.') + QString::number(processing.month)
                     + QStringLiteral("\njakie należy potrącić przy naliczaniu list wypłat."));
    // Resets the gauge so that a second showWindow starts with an empty bar.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_date->setFocus();
}

int TfrmGenerujPotracenia::showWindow()
{
    prepare();
    return exec();
}

bool TfrmGenerujPotracenia::generate()
{
    const QDate picked = m_date->date();
    const DateTriple& processing = m_ctx.session.processingDate;
    // The year is checked first, so a day wrong in both year and month shows only the year
    // message.
    if (picked.year() != processing.year) {
        m_ctx.dialogs.error(WrongYear, QStringLiteral("Uwaga"));
        return false;
    }
    if (picked.month() != processing.month) {
        m_ctx.dialogs.error(WrongMonth, QStringLiteral("Uwaga"));
        return false;
    }
    m_generate->setEnabled(false);
    m_cancel->setEnabled(false);
    // -1 matches no percent, so the first callback, at 0 %, always draws.
    int shown = -1;
    widgets::runCommand(m_ctx.dialogs, [&] {
        DeductionGeneration generation(m_ctx);
        m_result = generation.run(picked, [&](int done, int total) {
            // A redraw per member would cost more than the work: the gauge moves by whole percents.
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
            if (percent == shown)
                return;
            shown = percent;
            m_gauge->setRange(0, 100);
            m_gauge->setValue(percent);
            // Lets the gauge repaint during the run while user input stays queued.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    // The dialog is accepted whatever the generation reported; lastResult().completed tells
    // whether every member was walked.
    m_generate->setEnabled(true);
    m_cancel->setEnabled(true);
    accept();
    return true;
}

} // namespace kzp
