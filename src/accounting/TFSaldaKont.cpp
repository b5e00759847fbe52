/*
 * Shows the monthly balances and turnover of one account at a time. The dialog owns its own cursor
 * on the accounts table. Every record or data-set change on that cursor calls recompute, which
 * passes the current account's Id and the chosen month of the processing year to AccountTurnover
 * and writes the opening, turnover and closing WN/MA figures into six read-only boxes. The entries
 * grid shows the data module's WydrukPoz cursor. prepare, or showWindow, must run before the
 * dialog is used, because it opens the accounts and binds both grids. done unbinds the grids, and
 * the destructor also closes the cursor and drops AccountTurnover's temporary table.
 */
#include "accounting/TFSaldaKont.h"

#include "common/AmountText.h"
#include "common/MonthNames.h"
#include "data/FundRegisterRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Cursor.h"
#include "store/Database.h"
#include "widgets/CursorGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

namespace {

// The order is opening, turnover, closing, with WN before MA. It must match the values array in
// recompute, since box i shows values[i]. box() also finds boxes by these names.
const char* const BoxNames[6] = {"PocWN", "PocMA", "ObrWN", "ObrMA", "SalWN", "SalMA"};

// The caption is the fund type's text, four spaces, then the fund's name. It reads TKasy fields
// directly.
QString fundCaption(TDM& dm)
{
    return fundTypeText(dm.TKasy.field("RodzajKasy").asString()) + QStringLiteral("    ") + dm.TKasy.field("NazwaKasy").asString();
}

// Month 12 gets this literal name. Months 1 to 11 come from monthName.
QString listMonthName(int month)
{
    return month == 12 ? QStringLiteral("Grudzień") : monthName(month);
}

} // namespace

TFSaldaKont::TFSaldaKont(RuleContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_turnover(ctx.dm, ctx.dialogs),
      m_accounts(std::make_unique<store::Cursor>(ctx.dm.database(), QStringLiteral("TKonta3"))),
      m_accountsGrid(new widgets::CursorGrid(ctx.dialogs, this)), m_entriesGrid(new widgets::CursorGrid(ctx.dialogs, this)),
      m_months(new QListWidget(this)), m_year(new QLineEdit(this)),
      m_printButton(new QPushButton(QStringLiteral("Drukuj"), this)),
      m_closeButton(new QPushButton(QStringLiteral("Zamknij"), this))
{
    setObjectName(QStringLiteral("FSaldaKont"));
    setGeometry(100, 40, 860, 580);
    m_accounts->setTable({ctx.dm.workDir(), table::Konta});
    m_accounts->setIndexFieldNames(QStringLiteral("SymbolKonta"));

    auto* title = new QLabel(QStringLiteral("Salda i Obroty  miesięczne"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);

    m_year->setReadOnly(true);
    m_year->setMaximumWidth(60);
    for (int m = 1; m <= 12; ++m)
        m_months->addItem(listMonthName(m));
    m_months->setObjectName(QStringLiteral("cmbMiesiac"));
    m_months->setMaximumWidth(110);
    // The list row is the month minus one. Row -1, which means no selection, and the row of the
    // month already shown are ignored. When setMonth or prepare moves the row after setting
    // m_month, this guard stops a second recompute.
    connect(m_months, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != m_month)
            setMonth(row + 1);
    });

    for (int i = 0; i < 6; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString::fromLatin1(BoxNames[i]));
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setAlignment(Qt::AlignRight);
        m_boxes[i]->setFocusPolicy(Qt::NoFocus);
    }
    // Builds a group box with the WN box at index first and the MA box at first + 1. For example,
    // first = 2 gives ObrWN and ObrMA.
    auto pairRow = [this](const QString& caption, int first) {
        auto* box = new QGroupBox(caption, this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QStringLiteral("WN"), box));
        row->addWidget(m_boxes[first]);
        row->addWidget(new QLabel(QStringLiteral("MA"), box));
        row->addWidget(m_boxes[first + 1]);
        return box;
    };

    m_printButton->setToolTip(QStringLiteral("( F1 )...Zestawenie sald  i obrotów miesięcznych"));
    m_printButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_printButton->setAutoDefault(false);
    m_closeButton->setAutoDefault(false);
    // The handler receives the month shown. With no handler set, the button does nothing.
    connect(m_printButton, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print(m_month);
    });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Okres:"), this));
    period->addWidget(m_year);
    period->addStretch(1);
    left->addLayout(period);
    left->addWidget(m_months);
    auto* accountsBox = new QVBoxLayout;
    accountsBox->addWidget(m_accountsGrid, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(pairRow(QStringLiteral("Saldo na początek m-ca"), 0));
    right->addWidget(m_entriesGrid, 1);
    right->addWidget(pairRow(QStringLiteral("Obroty m-ca"), 2));
    right->addWidget(pairRow(QStringLiteral("Saldo końcowe m-ca"), 4));

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(accountsBox, 3);
    body->addLayout(right, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    setTabOrder(m_months, m_accountsGrid);
    setTabOrder(m_accountsGrid, m_entriesGrid);
    setTabOrder(m_entriesGrid, m_printButton);
    setTabOrder(m_printButton, m_closeButton);

    // Both signals lead to recompute, so moving in the accounts grid and reloading the table both
    // refresh the figures. recompute returns at once until the cursor is open.
    connect(m_accounts.get(), &store::Cursor::recordChanged, this, [this] { recompute(); });
    connect(m_accounts.get(), &store::Cursor::dataSetChanged, this, [this] { recompute(); });
}

// Disconnecting comes before close, so nothing the cursor emits while closing reaches recompute on
// a dialog being destroyed.
TFSaldaKont::~TFSaldaKont()
{
    m_accountsGrid->unbind();
    m_entriesGrid->unbind();
    m_accounts->disconnect(this);
    m_accounts->close();
    m_turnover.dropTempTable();
}

// A linear search over the six boxes by object name. An unknown name gives nullptr.
QLineEdit* TFSaldaKont::box(const QString& name) const
{
    for (QLineEdit* b : m_boxes)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TFSaldaKont::prepare()
{
    setWindowTitle(fundCaption(m_ctx.dm));
    const DateTriple processing = m_ctx.session.processingDate;
    m_year->setText(QString::number(processing.year));
    // A processing month outside 1 to 12 falls back to January, so the list row below is always
    // valid.
    m_month = processing.month >= 1 && processing.month <= 12 ? processing.month : 1;
    m_months->setCurrentRow(m_month - 1);
    if (!m_accounts->isOpen())
        m_accounts->open();
    // The grids are bound here, not in the constructor, and done unbinds them, so each prepare
    // rebinds them.
    m_accountsGrid->bindCursor(*m_accounts, {widgets::gridColumn("SymbolKonta", QStringLiteral("Konto"), 7),
                                             widgets::gridColumn("NazwaKonta", QStringLiteral("Nazwa konta"), 24)});
    m_entriesGrid->bindCursor(m_ctx.dm.WydrukPoz,
                              {widgets::gridColumn("DataDokumentu", QStringLiteral("Data"), 10),
                               widgets::gridColumn("KodDokumentu", QStringLiteral("Kod"), 3),
                               widgets::gridColumn("NrDokumentu", QStringLiteral("Nr"), 3),
                               widgets::gridColumn("Lp", QStringLiteral("Lp"), 2),
                               widgets::gridColumn("KwotaWN", QStringLiteral("WN"), 8),
                               widgets::gridColumn("KwotaMA", QStringLiteral("MA"), 8),
                               widgets::gridColumn("Tresc", QStringLiteral("Treść"), 30)});
    recompute();
}

int TFSaldaKont::showWindow()
{
    prepare();
    return exec();
}

void TFSaldaKont::setMonth(int month)
{
    m_month = month;
    if (m_months->currentRow() != month - 1)
        m_months->setCurrentRow(month - 1);
    recompute();
}

// m_computing blocks reentry. Cursor signals that arrive while AccountTurnover is computing do not
// start a nested computation. The year comes from the session, not from the year field. For
// example, month 2 of 2024 gives 2024-02-01 to 2024-02-29 through daysInMonth. An empty accounts
// table passes -1 as the account.
void TFSaldaKont::recompute()
{
    if (m_computing || !m_accounts->isOpen())
        return;
    m_computing = true;
    const int year = m_ctx.session.processingDate.year;
    const QDate start(year, m_month, 1);
    const QDate end(year, m_month, start.daysInMonth());
    const int account = m_accounts->isEmpty() ? -1 : m_accounts->field("Id").asInt();
    m_turnover.compute(account, start, end, true, m_figures);
    const double values[6] = {m_figures.opening.wn,  m_figures.opening.ma, m_figures.turnover.wn,
                              m_figures.turnover.ma, m_figures.closing.wn, m_figures.closing.ma};
    // The figures are formatted with amountText. The boxes never hold raw doubles.
    for (int i = 0; i < 6; ++i)
        m_boxes[i]->setText(amountText(values[i]));
    m_computing = false;
}

// The grids are detached before the base class closes the dialog.
void TFSaldaKont::done(int result)
{
    m_accountsGrid->unbind();
    m_entriesGrid->unbind();
    QDialog::done(result);
}

} // namespace kzp
