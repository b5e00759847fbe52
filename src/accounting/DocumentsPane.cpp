/*
 * The documents pane of the accounting window shows the TDokumenty cursor as buttons, a navigator,
 * a grid with its context menu, and edit fields for the current document. The constructor only
 * builds and lays out the widgets. bind attaches them to the cursors and starts following the
 * cursor's state, and unbind undoes that and is also run by the destructor. setReadOnly switches
 * between browsing and editing, and the menu's lock item goes through toggleLock.
 */
#include "accounting/DocumentsPane.h"

#include "accounting/AccountingControls.h"
#include "accounting/logic/DocumentLock.h"
#include "data/AccountingSwitches.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "ledger/CardControls.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"
#include "widgets/CursorNavigator.h"
#include "widgets/FieldDateEdit.h"
#include "widgets/FieldEditor.h"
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

DocumentsPane::DocumentsPane(RuleContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    Dialogs& d = ctx.dialogs;
    store::Cursor& docs = ctx.dm.TDokumenty;

    m_posting = card::button(QStringLiteral("Ksieguj"), QStringLiteral("Automatyczne miesięczne ksiegowanie operacji"), this);
    m_posting->setObjectName(QStringLiteral("BBKsieguj"));
    m_numbers = card::button(QStringLiteral("Numery"), QStringLiteral("Numery dokumentów"), this);
    m_numbers->setObjectName(QStringLiteral("BBNumery"));
    m_print = card::button(QStringLiteral("Drukuj"), QStringLiteral("Zestawiwnia"), this);
    m_print->setObjectName(QStringLiteral("BBDrukuj"));
    // Printing starts disabled, and nothing in this file enables it.
    m_print->setEnabled(false);

    // The ten hints are given in button order. With rulesAsk set, a delete from the navigator is
    // confirmed by the record rules rather than by the navigator.
    m_navigator = accounting::navigator(d, CursorNavigator::allButtons(),
                                        {QStringLiteral("Pierwszy"), QStringLiteral("Poprzedni"),
                                         QStringLiteral("Następny"), QStringLiteral("Ostatni"),
                                         QStringLiteral("Nowy dokument księgowy"), QStringLiteral("Skasuj dokument księgowy"),
                                         QStringLiteral("Edit record"), QStringLiteral("Zapisz"), QStringLiteral("Anuluj"),
                                         QStringLiteral("Odśwież")},
                                        this, true);
    m_navigator->setObjectName(QStringLiteral("DBNavigatorDokumenty"));

    m_grid = new widgets::CursorGrid(d, this);
    m_grid->setObjectName(QStringLiteral("DBGridDokumenty"));

    m_menu = accounting::journalMenu(d, ctx.session, docs, QStringLiteral("Dopisz dokument"),
                                     QStringLiteral("Kasuj dokument"), this);
    m_menu->setObjectName(QStringLiteral("PopupMenuDokumenty"));
    m_menu->addSeparator();
    // The lock item comes after the separator, below the insert, delete, save and cancel items of
    // journalMenu.
    m_menu->addAction(QStringLiteral("B L O K A D A dokumentu"), this, [this] { toggleLock(); });
    // journalMenu does not open itself, so it is attached to the grid here.
    accounting::attachMenu(m_menu, m_grid);

    m_code = new widgets::FieldLookupCombo(d, this);
    m_code->setObjectName(QStringLiteral("DBLookupKod"));
    m_code->setMinimumWidth(120);
    // The drop-down list is wider than the combo, so the Symbol and Nazwa columns of the codes
    // fit.
    m_code->view()->setMinimumWidth(300);
    m_number = new widgets::FieldLineEdit(d, this);
    m_number->setObjectName(QStringLiteral("DBEditNrDokumentu"));
    // The number and date fields are capped at about 10 and 13 average characters.
    m_number->setMaximumWidth(m_number->fontMetrics().averageCharWidth() * 10);
    m_date = new widgets::FieldDateEdit(d, this);
    m_date->setObjectName(QStringLiteral("DBEditDataDokumentu"));
    m_date->setMaximumWidth(m_date->fontMetrics().averageCharWidth() * 13);
    m_text = new widgets::FieldLineEdit(d, this);
    m_text->setObjectName(QStringLiteral("DBEditTresc"));
    m_label = card::functionLabel(this);
    m_label->setObjectName(QStringLiteral("LabelFunkcjaDokumentu"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_posting);
    buttons->addWidget(m_numbers);
    buttons->addWidget(m_print);
    buttons->addStretch();

    auto* edit = new QGroupBox(this);
    auto* g = new QGridLayout(edit);
    g->addWidget(card::label(QStringLiteral("Kod"), m_code, edit), 0, 0);
    g->addWidget(m_code, 0, 1);
    g->addWidget(card::label(QStringLiteral("Nr dok."), m_number, edit), 0, 2);
    g->addWidget(m_number, 0, 3);
    g->addWidget(card::label(QStringLiteral("Data dokumentu :"), m_date, edit), 0, 4);
    g->addWidget(m_date, 0, 5);
    g->addWidget(card::label(QStringLiteral("Treść"), m_text, edit), 1, 0);
    // The text spans columns 1 to 4, which leaves column 5 for the function label beside it.
    g->addWidget(m_text, 1, 1, 1, 4);
    g->addWidget(m_label, 1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
    layout->addWidget(edit);
    // The tab order runs from the grid through code, number and date to the text.
    setTabOrder(m_grid, m_code);
    setTabOrder(m_code, m_number);
    setTabOrder(m_number, m_date);
    setTabOrder(m_date, m_text);
}

DocumentsPane::~DocumentsPane()
{
    // Detaches the editors, grid and navigator from the cursors before the child widgets are
    // destroyed.
    unbind();
}

void DocumentsPane::bind()
{
    TDM& dm = m_ctx.dm;
    store::Cursor& docs = dm.TDokumenty;
    // The code list is opened on demand, because the combo's list reads TKodyDok.
    if (!dm.TKodyDok.isOpen())
        dm.TKodyDok.open();
    m_navigator->bindCursor(docs);
    QColor red(0xc0, 0, 0);
    widgets::GridColumn lock = widgets::gridColumn("Blokada_calc", QStringLiteral(" "), 2, true);
    // The lock column is shown in dark red.
    lock.color = red;
    m_grid->bindCursor(docs, {lock,
                              widgets::gridColumn("DOKUMENT_kod", QStringLiteral("Kod"), 5),
                              widgets::gridColumn("NrDokumentu", QStringLiteral("Nr dok."), 7),
                              widgets::gridColumn("DataDokumentu", QStringLiteral("Data dok."), 11),
                              widgets::gridColumn("Status", QStringLiteral("Status"), 6),
                              widgets::gridColumn("Tresc", QStringLiteral("Tresc"), 24),
                              widgets::gridColumn("RazemWN", QStringLiteral("RazemWN"), 12),
                              widgets::gridColumn("RazemMA", QStringLiteral("RazemMA"), 12),
                              widgets::gridColumn("ID", QStringLiteral("ID"), 6),
                              widgets::gridColumn("IdKoduDokumentu", QStringLiteral("IdKoduDokumentu"), 8)});
    // The combo stores the chosen code's Id in IdKoduDokumentu and lists the code's Symbol and
    // Nazwa.
    m_code->bind(docs, QStringLiteral("IdKoduDokumentu"), dm.TKodyDok, QStringLiteral("Id"),
                 {widgets::gridColumn("Symbol", QString(), 5), widgets::gridColumn("Nazwa", QString(), 20)});
    m_number->bind(docs, QStringLiteral("NrDokumentu"));
    m_date->bind(docs, QStringLiteral("DataDokumentu"));
    m_text->bind(docs, QStringLiteral("Tresc"));
    m_label->clear();
    // The connection is kept so that unbind can drop it. bind is paired with unbind, because a
    // second bind would add a second connection.
    m_stateConnection = connect(&docs, &store::Cursor::stateChanged, this, [this] { followState(); });
}

void DocumentsPane::unbind()
{
    // The state connection is dropped first, so that state changes during unbinding no longer
    // reach the label.
    disconnect(m_stateConnection);
    m_code->unbind();
    m_number->unbind();
    m_date->unbind();
    m_text->unbind();
    m_grid->unbind();
    m_navigator->unbind();
}

void DocumentsPane::followState()
{
    // The automatic posting writes its document without touching the window.
    if (postingInProgress(m_ctx.dm))
        return;
    // The first field to get the focus for a new document is the code combo.
    accounting::showEditState(m_ctx.dm.TDokumenty, m_label, m_code, m_grid);
}

void DocumentsPane::setReadOnly(bool readOnly)
{
    // The navigator's buttons and every field follow the same flag.
    accounting::showBrowseButtonsOnly(m_navigator, readOnly);
    m_code->setFieldReadOnly(readOnly);
    m_number->setFieldReadOnly(readOnly);
    m_date->setFieldReadOnly(readOnly);
    m_text->setFieldReadOnly(readOnly);
}

void DocumentsPane::toggleLock()
{
    // A pending edit in the focused field is committed first. The update right is asked only after
    // that succeeds, and either failure leaves the lock unchanged.
    if (!widgets::FieldEditor::commitFocused() || !updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return;
    // The lock change on the data module runs through runCommand with the pane's dialogs.
    widgets::runCommand(m_ctx.dialogs, [this] { toggleDocumentLock(m_ctx.dm); });
}

} // namespace kzp
