/*
 * Runs the automatic monthly posting for a date the user picks. The date field starts at
 * MonthlyPosting's period end and is reset to it every time the dialog is shown. While the dialog
 * is shown it holds a PostingInProgress built on the data module, and it drops that object in
 * done. "Księguj " runs the posting inside runCommand, keeps its result for lastResult and accepts
 * the dialog.
 */
#include "accounting/TFKsiegowanieAuto.h"

#include "accounting/AccountingControls.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzp {

TFKsiegowanieAuto::TFKsiegowanieAuto(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_posting(ctx)
{
    setObjectName(QStringLiteral("TFKsiegowanieAuto"));
    setWindowTitle(QStringLiteral("Księgowanie"));
    TDM& dm = ctx.dm;
    auto* fund = accounting::fundTitle(dm.TKasy.isOpen() ? dm.TKasy.field("NazwaKasy").asString() : QString(), this);
    auto* what = new QLabel(QStringLiteral("Automatyczne księgowanie "), this);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    auto* withDate = new QLabel(QStringLiteral("z datą :"), this);
    withDate->setBuddy(m_date);

    m_post = new QPushButton(QStringLiteral("Księguj "), this);
    m_post->setObjectName(QStringLiteral("BBKsieguj"));
    m_post->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    m_cancel->setObjectName(QStringLiteral("BBAnuluj"));
    m_cancel->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->addWidget(what, 0, 0, 1, 2);
    form->addWidget(withDate, 1, 0);
    form->addWidget(m_date, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_post);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fund);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_post, &QPushButton::clicked, this, [this] { post(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This sets a first value before the dialog is shown. showEvent sets it again, so a reused
    // dialog starts from the current period end, not from the date last picked.
    m_date->setDate(m_posting.periodEnd());
}

TFKsiegowanieAuto::~TFKsiegowanieAuto() = default;

void TFKsiegowanieAuto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The object is made only when none is held, so showing the dialog again before done does not
    // create a second one.
    if (!m_inProgress)
        m_inProgress = std::make_unique<PostingInProgress>(m_ctx.dm);
    m_date->setDate(m_posting.periodEnd());
    m_date->setFocus();
}

void TFKsiegowanieAuto::post()
{
    // The result is kept in m_result so the caller can read it through lastResult after exec
    // returns.
    widgets::runCommand(m_ctx.dialogs, [this] { m_result = m_posting.run(m_date->date()); });
    // The dialog closes after "Księguj " whatever came of it.
    accept();
}

// The base class closes the dialog first, and only then is the posting-in-progress object
// released.
void TFKsiegowanieAuto::done(int result)
{
    QDialog::done(result);
    m_inProgress.reset();
}

} // namespace kzp
