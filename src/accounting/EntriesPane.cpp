/*
 * Builds the entries half of the documents window on the shared TDokPoz cursor, with an account
 * list fed by a private cursor over the work directory's accounts table, kept in symbol order. The
 * constructor only creates and lays out widgets. bind opens the account cursor, attaches every
 * widget to its cursor and subscribes to entry state changes and to record and data-set changes of
 * TDokumenty. unbind undoes all of that. The two total labels read RazemWN and RazemMA from the
 * current document, so they refresh on TDokumenty signals, not on entry edits. The destructor runs
 * unbind and deletes the account list before the cursor member is destroyed.
 */
#include "accounting/EntriesPane.h"

#include "accounting/AccountingControls.h"
#include "data/AccountingSwitches.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "ledger/CardControls.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/FieldLookupCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

namespace {

// Makes a bold, right-aligned label for a total. Its minimum width is the width of "999 999 999,99
// zł" in its own bold font, so a total of that size shows whole.
QLabel* boldRight(QWidget* parent)
{
    auto* l = new QLabel(parent);
    // Plain text, so a field's display text is never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("999 999 999,99 zł")));
    return l;
}

// Makes a right-aligned amount edit with the given object name, at most about 16 average
// characters wide.
widgets::FieldLineEdit* amountEdit(Dialogs& d, const QString& name, QWidget* parent)
{
    auto* e = new widgets::FieldLineEdit(d, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 16);
    return e;
}

} // namespace

// m_accounts is created here under its own name and given its table and index, but it stays closed
// until bind opens it.
EntriesPane::EntriesPane(RuleContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_accounts(ctx.dm.database(), QStringLiteral("TKontaDekretu"))
{
    m_accounts.setTable({ctx.dm.workDir(), table::Konta});
    m_accounts.setIndexFieldNames(QStringLiteral("SymbolKonta"));
    Dialogs& d = ctx.dialogs;
    store::Cursor& entries = ctx.dm.TDokPoz;

    auto* title = new QLabel(QStringLiteral("Dokument Księgowy :"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_totalWn = boldRight(this);
    m_totalWn->setObjectName(QStringLiteral("RazemWN"));
    m_totalMa = boldRight(this);
    m_totalMa->setObjectName(QStringLiteral("RazemMA"));

    // The hints follow the navigator's button order, one per button of allButtons. The trailing
    // true is passed through to accounting::navigator as it stands.
    m_navigator = accounting::navigator(d, CursorNavigator::allButtons(),
                                        {QStringLiteral("Pierwszy "), QStringLiteral("Poprzedni"),
                                         QStringLiteral("Następny"), QStringLiteral("Ostatni"),
                                         QStringLiteral("Dodaj pozycje dokumentu"), QStringLiteral("Skasuj pozycję dokumentu"),
                                         QStringLiteral("Edit record"), QStringLiteral("Zapisz "),
                                         QStringLiteral("Anuluj zmiany"), QStringLiteral("Odśwież")},
                                        this, true);
    m_navigator->setObjectName(QStringLiteral("DBNavigatorPozycje"));

    m_grid = new widgets::CursorGrid(d, this);
    m_grid->setObjectName(QStringLiteral("DBGridPozycje"));

    // The context menu is built for the entries cursor and the session, with the captions for
    // adding and deleting an entry, and attachMenu ties it to the grid.
    m_menu = accounting::journalMenu(d, ctx.session, entries, QStringLiteral("Dopisz dekret"),
                                     QStringLiteral("Kasuj dekret"), this);
    m_menu->setObjectName(QStringLiteral("PopupMenuPozycje"));
    accounting::attachMenu(m_menu, m_grid);

    m_lp = new widgets::FieldLineEdit(d, this);
    m_lp->setObjectName(QStringLiteral("DBEditLp"));
    m_lp->setMaximumWidth(m_lp->fontMetrics().averageCharWidth() * 6);
    m_account = new widgets::FieldLookupCombo(d, this);
    m_account->setObjectName(QStringLiteral("DBLookupKonto"));
    m_account->setDropDownRows(10);
    m_account->setMinimumWidth(140);
    m_account->view()->setMinimumWidth(500);
    m_debit = amountEdit(d, QStringLiteral("DBEditKwotaWN"), this);
    m_credit = amountEdit(d, QStringLiteral("DBEditKwotaMA"), this);
    m_text = new widgets::FieldLineEdit(d, this);
    m_text->setObjectName(QStringLiteral("DBEditTrescPozycji"));
    // The account name shows the entry's KONTO_nazwa but is never typed into: it is read-only and
    // takes no focus. The account is chosen in the combo instead.
    m_accountName = new widgets::FieldLineEdit(d, this);
    m_accountName->setObjectName(QStringLiteral("DBEditNazwaKonta"));
    m_accountName->setFieldReadOnly(true);
    m_accountName->setFocusPolicy(Qt::NoFocus);
    m_label = card::functionLabel(this);
    m_label->setObjectName(QStringLiteral("LabelFunkcjaPozycji"));

    // The title spans both header rows. The WN and MA captions sit above their totals, and the
    // stretch on column 0 pushes both totals to the right edge.
    auto* head = new QGridLayout;
    head->addWidget(title, 0, 0, 2, 1, Qt::AlignVCenter);
    head->addWidget(new QLabel(QStringLiteral("WN"), this), 0, 1, Qt::AlignRight);
    head->addWidget(new QLabel(QStringLiteral("MA"), this), 0, 2, Qt::AlignRight);
    head->addWidget(m_totalWn, 1, 1);
    head->addWidget(m_totalMa, 1, 2);
    head->setColumnStretch(0, 1);

    auto* edit = new QGroupBox(this);
    auto* g = new QGridLayout(edit);
    g->addWidget(card::label(QStringLiteral("Lp."), m_lp, edit), 0, 0);
    g->addWidget(m_lp, 0, 1);
    g->addWidget(card::label(QStringLiteral("Konto:"), m_account, edit), 0, 2);
    g->addWidget(m_account, 0, 3);
    g->addWidget(m_label, 0, 4);
    g->addWidget(m_accountName, 1, 0, 1, 5);
    g->addWidget(card::label(QStringLiteral("Kwota WN"), m_debit, edit), 2, 0, 1, 2);
    g->addWidget(m_debit, 2, 2, 1, 2);
    g->addWidget(card::label(QStringLiteral("Kwota MA"), m_credit, edit), 3, 0, 1, 2);
    g->addWidget(m_credit, 3, 2, 1, 2);
    g->addWidget(card::label(QStringLiteral("Treść :"), m_text, edit), 4, 0, 1, 2);
    g->addWidget(m_text, 4, 2, 1, 3);
    g->setColumnStretch(3, 1); // the account's symbol shows whole

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addWidget(edit);
    // Tab runs from the grid through Lp, account, debit, credit and text. The account name is left
    // out because it takes no focus.
    setTabOrder(m_grid, m_lp);
    setTabOrder(m_lp, m_account);
    setTabOrder(m_account, m_debit);
    setTabOrder(m_debit, m_credit);
    setTabOrder(m_credit, m_text);
}

// Child widgets are deleted only by ~QWidget, which runs after m_accounts has already been
// destroyed. The combo is therefore deleted by hand here, after unbind has detached it.
EntriesPane::~EntriesPane()
{
    unbind();
    // The list goes before the cursor it shows.
    delete m_account;
    // Nulling the pointer makes unbind skip the combo if it is called after this point.
    m_account = nullptr;
}

// Closing m_accounts before opening it means a repeated bind starts from a fresh open. The final
// showTotals call fills the labels at once, because no document signal has fired yet.
void EntriesPane::bind()
{
    TDM& dm = m_ctx.dm;
    store::Cursor& entries = dm.TDokPoz;
    m_accounts.close();
    m_accounts.open();
    m_navigator->bindCursor(entries);
    // Each grid column names the cursor field, its caption and its width.
    m_grid->bindCursor(entries, {widgets::gridColumn("Lp", QStringLiteral("Lp"), 4),
                                 widgets::gridColumn("KONTO_symbol", QStringLiteral("Konto:"), 12),
                                 widgets::gridColumn("KwotaWN", QStringLiteral("Kwota WN"), 12),
                                 widgets::gridColumn("KwotaMA", QStringLiteral("Kwota MA"), 12),
                                 widgets::gridColumn("Status", QStringLiteral("Status"), 6),
                                 widgets::gridColumn("Tresc", QStringLiteral("Tresc"), 20),
                                 widgets::gridColumn("KONTO_nazwa", QStringLiteral("KONTO_nazwa"), 24),
                                 widgets::gridColumn("IdDokumentu", QStringLiteral("IdDokumentu"), 8),
                                 widgets::gridColumn("Id", QStringLiteral("Id"), 6),
                                 widgets::gridColumn("IdKonta", QStringLiteral("IdKonta"), 6)});
    m_lp->bind(entries, QStringLiteral("Lp"));
    // The combo stores the entry's IdKonta and matches it against Id in m_accounts. Its drop-down
    // shows each account's symbol and name.
    m_account->bind(entries, QStringLiteral("IdKonta"), m_accounts, QStringLiteral("Id"),
                    {widgets::gridColumn("SymbolKonta", QString(), 14), widgets::gridColumn("NazwaKonta", QString(), 40)});
    m_debit->bind(entries, QStringLiteral("KwotaWN"));
    m_credit->bind(entries, QStringLiteral("KwotaMA"));
    m_text->bind(entries, QStringLiteral("Tresc"));
    m_accountName->bind(entries, QStringLiteral("KONTO_nazwa"));
    // Cleared so that nothing from an earlier binding shows before the first state change arrives.
    m_label->clear();
    // Every connection is kept in m_connections, so unbind can cut exactly these without touching
    // others on the same cursors.
    m_connections << connect(&entries, &store::Cursor::stateChanged, this, [this] { followState(); });
    store::Cursor& docs = dm.TDokumenty;
    m_connections << connect(&docs, &store::Cursor::recordChanged, this, [this] { showTotals(); });
    m_connections << connect(&docs, &store::Cursor::dataSetChanged, this, [this] { showTotals(); });
    showTotals();
}

// Signals are cut first, so no state or document change reaches widgets that are part-way through
// being detached. m_accounts is closed last, after the combo that reads it.
void EntriesPane::unbind()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_account)
        m_account->unbind();
    for (widgets::FieldLineEdit* e : {m_lp, m_debit, m_credit, m_text, m_accountName})
        e->unbind();
    m_grid->unbind();
    m_navigator->unbind();
    m_accounts.close();
}

// The account name is left out of the list because it is always read-only.
void EntriesPane::setReadOnly(bool readOnly)
{
    accounting::showBrowseButtonsOnly(m_navigator, readOnly);
    m_account->setFieldReadOnly(readOnly);
    for (widgets::FieldLineEdit* e : {m_lp, m_debit, m_credit, m_text})
        e->setFieldReadOnly(readOnly);
}

// The totals show when TDokumenty is open and either sits on a record (recNo at least 0) or is
// being edited, which covers a document not yet saved. Otherwise, for example when the cursor is
// closed, both labels are emptied.
void EntriesPane::showTotals()
{
    store::Cursor& docs = m_ctx.dm.TDokumenty;
    const bool has = docs.isOpen() && (docs.recNo() >= 0 || docs.isEditing());
    m_totalWn->setText(has ? docs.field("RazemWN").displayText() : QString());
    m_totalMa->setText(has ? docs.field("RazemMA").displayText() : QString());
}

// Does nothing while postingInProgress reports true. Otherwise showEditState updates the function
// label, the account combo and the grid from the state of TDokPoz.
void EntriesPane::followState()
{
    if (postingInProgress(m_ctx.dm))
        return;
    accounting::showEditState(m_ctx.dm.TDokPoz, m_label, m_account, m_grid);
}

} // namespace kzp
