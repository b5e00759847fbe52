/*
 * A dialog for the chart of accounts in TKonta: a navigator with every button, a grid of symbol,
 * name, kind, subaccount and id, a context menu and edits for symbol and name. The cursor is
 * opened in the constructor if it is closed, and everything is bound there. Whenever the cursor
 * enters insert state, focus moves to the symbol edit. The destructor unbinds the grid and the
 * navigator. Closing commits the focused field, then asks about an account being changed or added.
 */
#include "accounting/TFKonta.h"

#include "accounting/AccountingControls.h"
#include "common/PendingChanges.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldEditor.h"
#include "widgets/FieldLineEdit.h"

#include <QFormLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

TFKonta::TFKonta(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFKonta"));
    setWindowTitle(QStringLiteral("Symbole kont księgowych"));
    store::Cursor& konta = ctx.dm.TKonta;
    if (!konta.isOpen())
        konta.open();
    Dialogs& dialogs = ctx.dialogs;

    m_navigator = accounting::navigator(dialogs, CursorNavigator::allButtons(),
                                        {QStringLiteral("Pierwsze konto"), QStringLiteral("Poprzednie"),
                                         QStringLiteral("Następne"), QStringLiteral("Ostatnie konto"),
                                         QStringLiteral("Dopisz konto"), QStringLiteral("Skasuj konto"),
                                         QStringLiteral("Zmień"), QStringLiteral("Zapisz"), QStringLiteral("Anuluj"),
                                         QStringLiteral("Odśwież")},
                                        this);
    m_navigator->bindCursor(konta);

    m_grid = new widgets::CursorGrid(dialogs, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->bindCursor(konta, {widgets::gridColumn("SymbolKonta", QStringLiteral("Symbol konta"), 16),
                               widgets::gridColumn("NazwaKonta", QStringLiteral("Nazwa konta"), 40),
                               widgets::gridColumn("RodzjKonta", QStringLiteral("Rodzaj"), 7),
                               widgets::gridColumn("Subkonto", QStringLiteral("Subkonto"), 8),
                               widgets::gridColumn("Id", QStringLiteral("Id"), 6)});

    // The context menu works on the accounts cursor, carries the add caption and is attached to
    // the grid.
    m_menu = accounting::editingMenu(dialogs, konta, QStringLiteral("Dopisz konto"), m_grid, this);

    m_symbol = new widgets::FieldLineEdit(dialogs, this);
    m_symbol->setObjectName(QStringLiteral("DBEditSymbolKonta"));
    m_symbol->bind(konta, QStringLiteral("SymbolKonta"));
    // Only the symbol is capped, at about 28 average characters; the name edit takes the form's
    // remaining width.
    m_symbol->setMaximumWidth(m_symbol->fontMetrics().averageCharWidth() * 28);
    auto* nazwa = new widgets::FieldLineEdit(dialogs, this);
    nazwa->setObjectName(QStringLiteral("DBEditNazwaKonta"));
    nazwa->bind(konta, QStringLiteral("NazwaKonta"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Symbol konta:"), m_symbol);
    form->addRow(QStringLiteral("Nazwa konta :"), nazwa);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    setTabOrder(m_grid, m_symbol);
    setTabOrder(m_symbol, nazwa);
    resize(720, 520);

    // A new account starts in its symbol.
    connect(&konta, &store::Cursor::stateChanged, this, [this, &konta] {
        // Only insert state moves focus. The focus call is deferred to the event loop so it runs
        // after the state change has finished, and m_symbol as the context object drops it if the
        // edit is gone.
        if (konta.state() == store::Cursor::State::Insert)
            QTimer::singleShot(0, m_symbol, [this] { m_symbol->setFocus(); });
    });
}

TFKonta::~TFKonta()
{
    m_grid->unbind();
    m_navigator->unbind();
}

// The dialog closes only when the focused field commits and askPendingChanges returns true, with
// separate questions for a changed account and a new one.
void TFKonta::reject()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    if (askPendingChanges(QStringLiteral(" Czy zapisać zmiany w Kontach !!!"), QStringLiteral(" Czy dopisać nowe Konto ?"),
                          QStringLiteral("  Kontrola wprowadzania  "), m_ctx.dm.TKonta, m_ctx.dialogs))
        QDialog::reject();
}

} // namespace kzp
