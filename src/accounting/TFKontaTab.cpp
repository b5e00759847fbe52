/*
 * Shows and edits the data module's operation map (TOperKonta) in a dialog. A navigator and a grid
 * browse the map, and four editors below write its Operacja, Forma, Id_Konta and Strona fields.
 * The three lookup combos take their choices from cursors the dialog owns, opened on the
 * operations, payment-form and accounts tables in the work directory. The side combo offers only
 * WN and MA. Every control is bound to the map in the constructor and unbound in the destructor.
 * Closing goes through reject, which first commits the focused editor and then asks about pending
 * changes.
 */
#include "accounting/TFKontaTab.h"

#include "accounting/AccountingControls.h"
#include "app/FieldChoiceEditors.h"
#include "common/PendingChanges.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldEditor.h"
#include "widgets/FieldLookupCombo.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

TFKontaTab::TFKontaTab(RuleContext& ctx, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_operations(ctx.dm.database(), QStringLiteral("TOperacjeMapy")),
      m_forms(ctx.dm.database(), QStringLiteral("TFormaMapy")),
      m_accounts(ctx.dm.database(), QStringLiteral("TKontaMapy"))
{
    setObjectName(QStringLiteral("TFKontaTab"));
    setWindowTitle(QStringLiteral("Tablica  księgowań"));
    TDM& dm = ctx.dm;
    // The map cursor belongs to the data module and may already be open from elsewhere. It is
    // opened only when it is closed, and the dialog never closes it.
    store::Cursor& mapa = dm.TOperKonta;
    if (!mapa.isOpen())
        mapa.open();
    m_operations.setTable({dm.workDir(), table::Operacje});
    m_operations.open();
    m_forms.setTable({dm.workDir(), table::Forma});
    m_forms.open();
    m_accounts.setTable({dm.workDir(), table::Konta});
    // The index is set before the cursor opens, so the account lookup lists accounts keyed on
    // SymbolKonta.
    m_accounts.setIndexFieldNames(QStringLiteral("SymbolKonta"));
    m_accounts.open();
    Dialogs& dialogs = ctx.dialogs;

    // When no fund (TKasy) is open, the title gets an empty name instead of reading a field of a
    // closed cursor.
    auto* title = accounting::fundTitle(dm.TKasy.isOpen() ? dm.TKasy.field("NazwaKasy").asString() : QString(), this);

    // There are ten captions, one for each button that allButtons yields, in the order First,
    // Prior, Next, Last, then add, delete, edit, save, cancel and refresh.
    m_navigator = accounting::navigator(dialogs, CursorNavigator::allButtons(),
                                        {QStringLiteral("Pierwsza"), QStringLiteral("Poprzednia"),
                                         QStringLiteral("Następna"), QStringLiteral("Ostatnia"),
                                         QStringLiteral("Dopisz operację"), QStringLiteral("Skasuj operację"),
                                         QStringLiteral("Zmień"), QStringLiteral("Zapisz"), QStringLiteral("Anuluj"),
                                         QStringLiteral("Odśwież")},
                                        this);
    m_navigator->bindCursor(mapa);

    m_grid = new widgets::CursorGrid(dialogs, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Operacja_OPIS and Konto_SYMBOL give readable text next to the raw keys Id_Konta and
    // Operacja, which are also shown.
    m_grid->bindCursor(mapa, {widgets::gridColumn("Operacja_OPIS", QStringLiteral("Operacja"), 14),
                              widgets::gridColumn("Forma", QStringLiteral("Forma"), 6),
                              widgets::gridColumn("Konto_SYMBOL", QStringLiteral("Symbol Konta"), 16),
                              widgets::gridColumn("Strona", QStringLiteral("Strona"), 7),
                              widgets::gridColumn("Id_Konta", QStringLiteral("Id_Konta"), 8),
                              widgets::gridColumn("Operacja", QStringLiteral("Operacja"), 8)});

    m_operation = new widgets::FieldLookupCombo(dialogs, this);
    m_operation->setObjectName(QStringLiteral("DBLookupOperacja"));
    // The combo writes the chosen row's Operacja key into the map's Operacja field and displays
    // OpisOperacji.
    m_operation->bind(mapa, QStringLiteral("Operacja"), m_operations, QStringLiteral("Operacja"),
                      {widgets::gridColumn("OpisOperacji", QString(), 14)});
    m_form = new widgets::FieldLookupCombo(dialogs, this);
    m_form->setObjectName(QStringLiteral("DBLookupForma"));
    m_form->bind(mapa, QStringLiteral("Forma"), m_forms, QStringLiteral("Forma"),
                 {widgets::gridColumn("Forma", QString(), 3), widgets::gridColumn("Opis", QString(), 30)});
    m_account = new widgets::FieldLookupCombo(dialogs, this);
    m_account->setObjectName(QStringLiteral("DBLookupKonto"));
    // The stored value (the account Id in Id_Konta) differs from what the user sees (symbol and
    // name). A change of account therefore shows in the grid only through Konto_SYMBOL.
    m_account->bind(mapa, QStringLiteral("Id_Konta"), m_accounts, QStringLiteral("Id"),
                    {widgets::gridColumn("SymbolKonta", QString(), 16), widgets::gridColumn("NazwaKonta", QString(), 30)});
    m_account->setDropDownRows(10);
    m_account->setMinimumWidth(300);
    // Each item pairs a display text with the value written to Strona. Both are WN or MA, so the
    // field gets no other value through this control.
    m_side = new FieldItemCombo({{QStringLiteral("WN"), QStringLiteral("WN")}, {QStringLiteral("MA"), QStringLiteral("MA")}},
                                dialogs, this);
    m_side->setObjectName(QStringLiteral("DBComboStrona"));
    m_side->bind(mapa, QStringLiteral("Strona"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Operacja:"), m_operation);
    form->addRow(QStringLiteral("Forma płat."), m_form);
    form->addRow(QStringLiteral("Symbol konta:"), m_account);
    form->addRow(QStringLiteral("Strona :"), m_side);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    // Tab runs from the grid through the editors in the same top-to-bottom order as the form rows.
    setTabOrder(m_grid, m_operation);
    setTabOrder(m_operation, m_form);
    setTabOrder(m_form, m_account);
    setTabOrder(m_account, m_side);
    resize(640, 560);
}

// TOperKonta outlives the dialog, so every control is detached from it here, before the child
// widgets are destroyed.
TFKontaTab::~TFKontaTab()
{
    m_side->unbind();
    m_account->unbind();
    m_form->unbind();
    m_operation->unbind();
    m_grid->unbind();
    m_navigator->unbind();
}

// A false result from commitFocused, such as a value the field rejects, keeps the dialog open. The
// dialog then closes only when askPendingChanges returns true, after the user has settled the
// unsaved edit or insert on TOperKonta.
void TFKontaTab::reject()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    if (askPendingChanges(QStringLiteral(" Czy zapisać zmiany w Tablicy Kont !!!"),
                          QStringLiteral(" Czy dopisać nową operacje ?"), QStringLiteral("  Kontrola wprowadzania  "),
                          m_ctx.dm.TOperKonta, m_ctx.dialogs))
        QDialog::reject();
}

} // namespace kzp
