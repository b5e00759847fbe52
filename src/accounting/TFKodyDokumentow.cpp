/*
 * A dialog for editing the document codes in TKodyDok through a navigator, a grid and edits for
 * symbol and name. Everything is bound in the constructor, and the cursor is opened there if it is
 * closed. The destructor unbinds the grid and the navigator. Closing commits the focused field,
 * then asks about an unsaved change or a new code.
 */
#include "accounting/TFKodyDokumentow.h"

#include "accounting/AccountingControls.h"
#include "common/PendingChanges.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldEditor.h"
#include "widgets/FieldLineEdit.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

TFKodyDokumentow::TFKodyDokumentow(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFKodyDokumentow"));
    setWindowTitle(QStringLiteral("Kody dokumentów księgowych"));
    store::Cursor& kody = ctx.dm.TKodyDok;
    if (!kody.isOpen())
        kody.open();
    Dialogs& dialogs = ctx.dialogs;

    // The button set has no Delete, so no code can be removed from here. The hint list still fills
    // all ten slots, with an empty hint in the delete position.
    m_navigator = accounting::navigator(
        dialogs,
        {CursorNavigator::First, CursorNavigator::Prior, CursorNavigator::Next, CursorNavigator::Last,
         CursorNavigator::Insert, CursorNavigator::Edit, CursorNavigator::Post, CursorNavigator::Cancel,
         CursorNavigator::Refresh},
        {QStringLiteral("Pierwszy"), QStringLiteral("Poprzedni"), QStringLiteral("Następny"), QStringLiteral("Ostatni"),
         QStringLiteral("Dopisz kod dokumentu"), QString(), QStringLiteral("Zmień"), QStringLiteral("Zapisz"),
         QStringLiteral("Anuluj"), QStringLiteral("Odśwież")},
        this);
    m_navigator->bindCursor(kody);

    m_grid = new widgets::CursorGrid(dialogs, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->bindCursor(kody, {widgets::gridColumn("Symbol", QStringLiteral("Symbol"), 6),
                              widgets::gridColumn("Nazwa", QStringLiteral("Nazwa"), 24),
                              widgets::gridColumn("Id", QStringLiteral("Id"), 6)});

    auto* symbol = new widgets::FieldLineEdit(dialogs, this);
    symbol->setObjectName(QStringLiteral("DBEditSymbol"));
    symbol->bind(kody, QStringLiteral("Symbol"));
    // Widths are capped at about 8 average characters for the symbol and 40 for the name.
    symbol->setMaximumWidth(symbol->fontMetrics().averageCharWidth() * 8);
    auto* nazwa = new widgets::FieldLineEdit(dialogs, this);
    nazwa->setObjectName(QStringLiteral("DBEditNazwa"));
    nazwa->bind(kody, QStringLiteral("Nazwa"));
    nazwa->setMaximumWidth(nazwa->fontMetrics().averageCharWidth() * 40);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Symbol :"), symbol);
    form->addRow(QStringLiteral("Nazwa :"), nazwa);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    setTabOrder(m_grid, symbol);
    setTabOrder(symbol, nazwa);
    resize(460, 420);
}

TFKodyDokumentow::~TFKodyDokumentow()
{
    m_grid->unbind();
    m_navigator->unbind();
}

// Closes only when the focused field commits and askPendingChanges returns true. A code being
// edited and a code being added get different questions.
void TFKodyDokumentow::reject()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    if (askPendingChanges(QStringLiteral(" Czy zapisać zmiany w Kodach Dokumentów !!!"),
                          QStringLiteral(" Czy dopisać nowy Kod Dokumentu !!!"), QStringLiteral("  Kontrola wprowadzania  "),
                          m_ctx.dm.TKodyDok, m_ctx.dialogs))
        QDialog::reject();
}

} // namespace kzp
