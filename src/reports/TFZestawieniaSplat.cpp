/*
 * Builds and drives the member card's small statement window: the constructor lays out the member
 * name, a title, a From/To period panel and the Preview, Print and Cancel buttons. prepare reads
 * the current rows of the members, loans and fund cursors into ids, labels and the window title,
 * and sets the period to the processing month. showFor runs prepare and then the modal loop. Both
 * print buttons lead to printChosen, which checks the choice, builds statement Z5 or Z55 and hands
 * it to MemberStatementChoice::printGuarded with the printer routine given to the constructor.
 */
#include "reports/TFZestawieniaSplat.h"

#include "common/Calendar.h"
#include "common/Dialogs.h"
#include "data/FundRegisterRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "report/Report.h"
#include "reports/logic/StatementZ5.h"
#include "widgets/CommandBoundary.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzp {

TFZestawieniaSplat::TFZestawieniaSplat(RuleContext& ctx, MemberStatementChoice::Printer printer, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_choice(ctx.dm, ctx.session, ctx.dialogs), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("TFZestawieniaSplat"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblNazwisko"));
    QFont big = m_name->font();
    big.setBold(true);
    // The member's name is shown bold, at 1.2 times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_name->setFont(big);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTytul"));

    m_period = new QWidget(this);
    m_period->setObjectName(QStringLiteral("pnlOkres"));
    m_od = new QDateEdit(m_period);
    m_od->setObjectName(QStringLiteral("dtpOd"));
    m_do = new QDateEdit(m_period);
    m_do->setObjectName(QStringLiteral("dtpDo"));
    auto* row = new QHBoxLayout(m_period);
    row->setContentsMargins(0, 0, 0, 0);
    for (auto [label, edit] : {std::pair{QStringLiteral("Od :"), m_od}, std::pair{QStringLiteral("Do :"), m_do}}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        auto* l = new QLabel(label, m_period);
        l->setBuddy(edit);
        row->addWidget(l);
        row->addWidget(edit);
        row->addSpacing(8);
    }
    row->addStretch();

    m_preview = new QPushButton(QStringLiteral("Podgląd"), this);
    m_preview->setObjectName(QStringLiteral("BBMonitor"));
    // Preview is the default button, so Enter previews. Print and Cancel drop auto-default, so
    // giving them focus does not move Enter to them.
    m_preview->setDefault(true);
    m_print = new QPushButton(QStringLiteral("Drukuj"), this);
    m_print->setObjectName(QStringLiteral("BBDrukarka"));
    m_print->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("BBAnuluj"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    buttons->addWidget(cancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(m_name);
    all->addWidget(m_title);
    all->addWidget(m_period);
    all->addStretch();
    all->addLayout(buttons);
    resize(460, 170);

    connect(m_preview, &QPushButton::clicked, this, [this] { printChosen(true); });
    connect(m_print, &QPushButton::clicked, this, [this] { printChosen(false); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFZestawieniaSplat::prepare(int number)
{
    // When MemberStatementChoice::mayOpen says no, the call is refused and nothing in the window
    // is touched.
    if (!m_choice.mayOpen())
        return false;
    TDM& dm = m_ctx.dm;
    m_number = number;
    store::Cursor& members = dm.TCzlonkowie;
    // Each id is 0 when its cursor is closed or empty. printChosen treats a loan id of 0 as no
    // loan chosen.
    m_memberId = members.isOpen() && !members.isEmpty() ? members.field("IdentyfikatorPracownika").asInt() : 0;
    store::Cursor& loans = dm.TPozyczki;
    m_loanId = loans.isOpen() && !loans.isEmpty() ? loans.field("Identyfikator").asInt() : 0;
    m_name->setText(members.isOpen() && !members.isEmpty()
                        ? members.field("Nazwisko").asString() + QLatin1Char(' ') + members.field("Imie").asString()
                        : QString());
    // Only 5 gets the loan repayment title. Every other number gets the period contributions
    // title, and only 55 shows the period panel.
    m_title->setText(number == 5 ? QStringLiteral("Spłata pożyczki") : QStringLiteral("Wykaz wkładów w wybranym okresie"));
    m_period->setVisible(number == 55);
    const DateTriple& date = m_ctx.session.processingDate;
    // The period defaults to the whole processing month. A processing date in month 3 gives From
    // on day 1 and To on the last day that daysInMonth returns for month 3.
    m_od->setDate(QDate(date.year, date.month, 1));
    m_do->setDate(QDate(date.year, date.month, daysInMonth(date.year, date.month)));
    store::Cursor& fund = dm.TKasy;
    // When the fund cursor is closed or empty, the window title is left as it was.
    if (fund.isOpen() && !fund.isEmpty())
        setWindowTitle(fundTypeText(fund.field("RodzajKasy").asString()) + QStringLiteral("    ")
                       + fund.field("NazwaKasy").asString());
    // Without the period the window needs less room.
    layout()->activate();
    // The layout is activated first so the size hint reflects the panel's new visibility. Only the
    // height follows the hint; the width is kept.
    resize(width(), minimumSizeHint().height());
    return true;
}

bool TFZestawieniaSplat::showFor(int number)
{
    if (!prepare(number))
        return false;
    exec();
    return true;
}

void TFZestawieniaSplat::printChosen(bool preview)
{
    widgets::runCommand(m_ctx.dialogs, [&] {
        // Statement 5 with a loan id of 0 shows a warning and prints nothing.
        if (m_number == 5 && m_loanId == 0) {
            m_ctx.dialogs.show({QStringLiteral("Członek kasy nie ma wybranej pożyczki !!!"), QStringLiteral("Kontrola"),
                                Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok});
            return;
        }
        // For 55 the period must pass MemberStatementChoice::periodInOrder, or nothing is built.
        if (m_number == 55
            && !m_choice.periodInOrder(DateTriple::fromDate(m_od->date()), DateTriple::fromDate(m_do->date())))
            return;
        // Any number other than 5 builds Z55 for the member, using the From/To dates as they stand
        // in the editors.
        const auto statement =
            m_number == 5 ? makeStatementZ5(m_ctx.dm, m_ctx.session, m_loanId)
                          : makeStatementZ55(m_ctx.dm, m_ctx.session, m_memberId, DateTriple::fromDate(m_od->date()),
                                             DateTriple::fromDate(m_do->date()));
        m_choice.printGuarded(*statement, preview, true, m_printer);
    });
}

} // namespace kzp
