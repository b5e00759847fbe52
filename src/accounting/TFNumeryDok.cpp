/*
 * Edits the document number counters in TNumeryDok. A navigator and a grid browse the counters,
 * and three editors change the year, the document code (a lookup on TKodyDok) and the last number
 * issued. Both cursors come from the data module and are opened only when closed. A session
 * without RightUpdate gets browse buttons only and read-only editors. reject commits the focused
 * editor and asks about pending changes before closing.
 */
#include "accounting/TFNumeryDok.h"

#include "accounting/AccountingControls.h"
#include "common/PendingChanges.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldEditor.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/FieldLookupCombo.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace kzp {

using widgets::CursorNavigator;

TFNumeryDok::TFNumeryDok(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFNumeryDok"));
    setWindowTitle(QStringLiteral("Numery dokumentów"));
    TDM& dm = ctx.dm;
    store::Cursor& numery = dm.TNumeryDok;
    if (!numery.isOpen())
        numery.open();
    if (!dm.TKodyDok.isOpen())
        dm.TKodyDok.open();
    Dialogs& dialogs = ctx.dialogs;

    // No Insert button is passed, so counters can be browsed, edited or deleted here but not
    // added. The empty fifth caption stands in the slot the add caption takes in a full list of
    // ten.
    m_navigator = accounting::navigator(
        dialogs,
        {CursorNavigator::First, CursorNavigator::Prior, CursorNavigator::Next, CursorNavigator::Last,
         CursorNavigator::Delete, CursorNavigator::Edit, CursorNavigator::Post, CursorNavigator::Cancel,
         CursorNavigator::Refresh},
        {QStringLiteral("Pierwszy"), QStringLiteral("Poprzedni"), QStringLiteral("Następny"), QStringLiteral("Ostatni"),
         QString(), QStringLiteral("Skasuj licznik"), QStringLiteral("Zmień"), QStringLiteral("Zapisz"),
         QStringLiteral("Anuluj"), QStringLiteral("Odśwież")},
        this);
    m_navigator->bindCursor(numery);

    m_grid = new widgets::CursorGrid(dialogs, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->bindCursor(numery, {widgets::gridColumn("Rok", QStringLiteral("Rok"), 6),
                                widgets::gridColumn("DOK_symbol", QStringLiteral("Kod dok."), 8),
                                widgets::gridColumn("NrWstawiony", QStringLiteral("Nr wstawiony"), 12),
                                widgets::gridColumn("IdKoduDok", QStringLiteral("IdKoduDok"), 9)});

    auto* rok = new widgets::FieldLineEdit(dialogs, this);
    rok->setObjectName(QStringLiteral("DBEditRok"));
    rok->bind(numery, QStringLiteral("Rok"));
    // The editor is about eight average characters wide, enough for a four-digit year with some
    // margin.
    rok->setMaximumWidth(rok->fontMetrics().averageCharWidth() * 8);
    m_code = new widgets::FieldLookupCombo(dialogs, this);
    m_code->setObjectName(QStringLiteral("DBLookupKod"));
    // The combo stores the code's Id in IdKoduDok and shows its Symbol and Nazwa. TKodyDok is
    // opened above because this lookup reads from it.
    m_code->bind(numery, QStringLiteral("IdKoduDok"), dm.TKodyDok, QStringLiteral("Id"),
                 {widgets::gridColumn("Symbol", QString(), 5), widgets::gridColumn("Nazwa", QString(), 20)});
    m_code->setMinimumWidth(160);
    auto* nr = new widgets::FieldLineEdit(dialogs, this);
    nr->setObjectName(QStringLiteral("DBEditNrWstawiony"));
    nr->bind(numery, QStringLiteral("NrWstawiony"));
    nr->setMaximumWidth(nr->fontMetrics().averageCharWidth() * 10);

    // Counters number the fund's documents: a user who may only browse sees them unchanged.
    if (!ctx.session.hasRight(RightUpdate)) {
        // The browse-only mode hides the editing buttons, and the three editors refuse input, so
        // the counters cannot be changed from this dialog.
        accounting::showBrowseButtonsOnly(m_navigator, true);
        rok->setFieldReadOnly(true);
        m_code->setFieldReadOnly(true);
        nr->setFieldReadOnly(true);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rok"), rok);
    form->addRow(QStringLiteral("Kod dok."), m_code);
    form->addRow(QStringLiteral("Nr wstawiony"), nr);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    setTabOrder(m_grid, rok);
    setTabOrder(rok, m_code);
    setTabOrder(m_code, nr);
    resize(460, 420);
}

// TNumeryDok and TKodyDok belong to the data module and outlive the dialog, so the navigator, grid
// and code combo are detached from them here.
TFNumeryDok::~TFNumeryDok()
{
    m_code->unbind();
    m_grid->unbind();
    m_navigator->unbind();
}

// The sequence matches the operation map's close. An editor that will not commit keeps the dialog
// open, and the dialog closes only when askPendingChanges on TNumeryDok returns true.
void TFNumeryDok::reject()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    if (askPendingChanges(QStringLiteral(" Czy zapisać zmiany w Numerach dokumentu !!!"), QStringLiteral(" Czy dopisać nowy ?"),
                          QStringLiteral("  "), m_ctx.dm.TNumeryDok, m_ctx.dialogs))
        QDialog::reject();
}

} // namespace kzp
