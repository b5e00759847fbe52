/*
 * Dialog that closes the current fund's month or cancels the last closing. The mode is fixed at
 * construction and chooses every text, whether the warning shows and what the action button does.
 * showWindow runs prepare first. prepare asks the MonthClosing object, built on the same
 * RuleContext, whether the window may open; only then does it title the window with the fund's
 * name and fill the period panel with the date that mode would move. The action button calls run,
 * which performs close or cancel through widgets::runCommand and, when the date moved, shows the
 * new closing date and accepts the dialog.
 */
#include "cycle/TFZamkniecie.h"

#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

TFZamkniecie::TFZamkniecie(RuleContext& ctx, MonthClosing::Mode mode, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_mode(mode), m_closing(ctx), m_warning(new QLabel(QStringLiteral("Uwaga!"), this)),
      m_note(new QLabel(this)), m_periodLabel(new QLabel(this)), m_period(new QLabel(this)),
      m_action(new QPushButton(this)), m_close(new QPushButton(QStringLiteral("Zamknij"), this))
{
    setObjectName(QStringLiteral("FZamkniecie"));
    move(170, 225);
    // Close mode adds the red warning and red note; cancel mode hides the warning and leaves the
    // note unstyled.
    const bool closing = mode == MonthClosing::Mode::Close;

    QFont big = m_warning->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_warning->setFont(big);
    m_warning->setStyleSheet(QStringLiteral("color: #c00000"));
    m_warning->setVisible(closing);
    m_note->setText(closing ? QStringLiteral("Zamknięcie  uniemożliwi korektę danych  we wczesniejszym  okresie")
                            : QStringLiteral("Anulowanie ostatnio zmkniętego miesiąca  ......"));
    m_note->setStyleSheet(closing ? QStringLiteral("color: #c00000") : QString());
    m_periodLabel->setText(closing ? QStringLiteral(" Rok i miesiąc zamykany:") : QStringLiteral(" Rok i miesiąc anulowany:"));

    m_period->setObjectName(QStringLiteral("pnlOkres"));
    m_period->setFrameShape(QFrame::Panel);
    m_period->setFrameShadow(QFrame::Sunken);
    m_period->setMinimumWidth(260);
    m_period->setAlignment(Qt::AlignCenter);
    QFont bold = m_period->font();
    bold.setBold(true);
    m_period->setFont(bold);

    m_action->setText(closing ? QStringLiteral("Zamknij miesiąc") : QStringLiteral("Anuluj zamknięcie"));
    m_action->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Enter triggers the action button, and the close button is kept from becoming the default
    // when it takes focus.
    m_action->setDefault(true);
    m_close->setAutoDefault(false);
    connect(m_action, &QPushButton::clicked, this, [this] { run(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(m_periodLabel);
    periodRow->addWidget(m_period, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_action);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_warning);
    layout->addWidget(m_note);
    layout->addSpacing(10);
    layout->addLayout(periodRow);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    setTabOrder(m_action, m_close);
}

bool TFZamkniecie::prepare()
{
    // A refusal leaves the title and the period panel untouched.
    if (!m_closing.mayOpen())
        return false;
    setWindowTitle(m_ctx.dm.TKasy.field("NazwaKasy").asString());
    m_period->setText(MonthClosing::periodText(m_closing.shownDate(m_mode)));
    return true;
}

int TFZamkniecie::showWindow()
{
    // A refused check returns Rejected without entering the modal loop.
    if (!prepare())
        return QDialog::Rejected;
    return exec();
}

bool TFZamkniecie::run()
{
    // Stays false unless close or cancel itself returns true inside the command.
    bool moved = false;
    widgets::runCommand(m_ctx.dialogs, [&] {
        moved = m_mode == MonthClosing::Mode::Close ? m_closing.close() : m_closing.cancel();
    });
    if (moved) {
        // After a move the panel shows the fund's new closing date, not the date prepare put
        // there.
        m_period->setText(MonthClosing::periodText(m_closing.closingDate()));
        accept();
    }
    return moved;
}

} // namespace kzp
