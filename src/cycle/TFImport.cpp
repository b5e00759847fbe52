/*
 * Dialog that chooses a payroll month and runs PayrollImport from the KART or LIS source. prepare
 * sets the spinners to the month after the fund's last import and turns on the payroll-import
 * batch mode through a BatchModeGuard. showWindow runs the modal loop and releases the guard
 * afterwards. importFrom locks the buttons, drives the progress bar from the importer's callback,
 * runs the import inside runCommand and closes the dialog. It then releases the guard and, only
 * for a completed import, calls the after-import handler with the month.
 */
#include "cycle/TFImport.h"

#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

TFImport::TFImport(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_year(new QSpinBox(this)), m_month(new QSpinBox(this)),
      m_kart(new QPushButton(QStringLiteral("Import z KART..."), this)),
      m_lis(new QPushButton(QStringLiteral("Import z LIS..."), this)),
      m_cancel(new QPushButton(QStringLiteral("Anuluj"), this)), m_gauge(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("I M P O R T   wpłat   z systemu   płacowego"));
    m_year->setObjectName(QStringLiteral("SpinEditRok"));
    m_month->setObjectName(QStringLiteral("SpinEditMc"));
    // A year below this minimum is how prepare recognises that no import has happened yet.
    m_year->setRange(1998, 2100);
    m_month->setRange(1, 12);
    m_year->setToolTip(QStringLiteral("Rok"));
    m_month->setToolTip(QStringLiteral("Miesiąc"));
    m_kart->setToolTip(QStringLiteral("Pobierz potrącenia z kartoteki płacowej miesiąca (KART)"));
    m_lis->setToolTip(QStringLiteral("Pobierz potrącenia z list płac miesiąca (LIS)"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : {m_kart, m_lis, m_cancel}) {
        // No button is auto-default; only LIS is made the default, so Enter starts the LIS import.
        b->setAutoDefault(false);
        b->setMinimumWidth(130);
    }
    m_lis->setDefault(true);
    m_gauge->setVisible(false);
    m_gauge->setTextVisible(false);

    // The Result returned by importFrom is dropped here; it stays available through lastResult.
    connect(m_kart, &QPushButton::clicked, this, [this] { importFrom(PayrollImport::Source::Kart); });
    connect(m_lis, &QPushButton::clicked, this, [this] { importFrom(PayrollImport::Source::Lis); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* label = new QLabel(QStringLiteral("Import danych za miesiąc:"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* period = new QHBoxLayout;
    period->addWidget(label);
    period->addSpacing(8);
    period->addWidget(new QLabel(QStringLiteral("Rok"), this));
    period->addWidget(m_year);
    period->addSpacing(8);
    period->addWidget(new QLabel(QStringLiteral("Miesiąc"), this));
    period->addWidget(m_month);
    period->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_kart);
    buttons->addWidget(m_lis);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    layout->addWidget(m_gauge);

    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_kart);
    setTabOrder(m_kart, m_lis);
    setTabOrder(m_lis, m_cancel);
}

TFImport::~TFImport() = default;

void TFImport::prepare()
{
    store::Cursor& fund = m_ctx.dm.TKasy;
    int year = fund.field("RokImportu").asInt();
    int month = fund.field("McImportu").asInt();
    // Steps to the month after the stored one. Example: 2023/12 gives 2024/1, and 2024/5 gives
    // 2024/6.
    if (month >= 12) {
        ++year;
        month = 1;
    } else {
        ++month;
    }
    // Stored fields of 0/0 become year 0, month 1, and year 0 is below the minimum. Example of the
    // fallback: processing date 2024-03-15 gives 2024/2. A missing or invalid processing date uses
    // today instead.
    if (year < m_year->minimum() || month < 1) {
        // No import yet: the month before the processing month is the one payroll closed last.
        QDate processing = m_ctx.session.processingDate.toDate();
        if (!processing.isValid())
            processing = QDate::currentDate();
        const QDate before = processing.addMonths(-1);
        year = before.year();
        month = before.month();
    }
    m_year->setValue(year);
    m_month->setValue(month);
    // The guard keeps the batch mode on until it is reset, either after exec in showWindow or
    // after an import.
    m_batch = std::make_unique<BatchModeGuard>(m_ctx.batch.payrollImport);
    m_year->setFocus();
}

int TFImport::showWindow()
{
    prepare();
    const int r = exec();
    m_batch.reset();
    return r;
}

PayrollImport::Result TFImport::importFrom(PayrollImport::Source source)
{
    // Cleared first: if the importer throws before returning, m_result keeps this default and no
    // handler is called.
    m_result = {};
    const int year = m_year->value();
    const int month = m_month->value();
    m_kart->setEnabled(false);
    m_lis->setEnabled(false);
    m_gauge->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    widgets::runCommand(m_ctx.dialogs, [&] {
        PayrollImport importer(m_ctx);
        m_result = importer.run(source, year, month, [this](int done, int total) {
            // A maximum of at least 1 keeps the bar from switching to its busy indicator, which a
            // 0..0 range gives when total is 0.
            m_gauge->setMaximum(qMax(total, 1));
            m_gauge->setValue(done);
            // Repaints the bar during the import while ignoring keyboard and mouse input.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    QApplication::restoreOverrideCursor();
    m_gauge->setVisible(false);
    m_kart->setEnabled(true);
    m_lis->setEnabled(true);
    // The dialog closes after every import attempt, failed or not, and exec then returns Accepted.
    accept();
    // The batch mode is ended before the handler runs, so whatever the handler starts works
    // outside it.
    m_batch.reset();
    if (m_result.done && m_afterImport)
        m_afterImport(year, month);
    return m_result;
}

} // namespace kzp
