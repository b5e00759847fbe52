/*
 * A dialog that places the documents pane and the entries pane side by side in an 11 to 9 stretch,
 * below a label for the processing year. It wires the documents pane's posting, numbers and print
 * buttons. prepare binds both panes, applies read-only for a user without the update right, and
 * moves to the last document and its first entry. showForFund runs prepare, then exec, then
 * unbinds the entries pane before the documents pane. Each button and the close path first commit
 * the focused field editor and stop if that commit fails.
 */
#include "accounting/TFDokumentyKsiegowe.h"

#include "accounting/DocumentsPane.h"
#include "accounting/EntriesPane.h"
#include "accounting/TFKsiegowanieAuto.h"
#include "accounting/TFNumeryDok.h"
#include "common/PendingChanges.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"
#include "widgets/FieldEditor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kzp {

namespace {

// The same question serves both the change prompt and the new-record prompt of askPendingChanges.
const QString PendingQuestion = QStringLiteral(" Czy zapisać zmiany w dokumentach  ? ");
const QString PendingCaption = QStringLiteral("  Kontrola wprowadzania  ");

} // namespace

TFDokumentyKsiegowe::TFDokumentyKsiegowe(RuleContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFDokumentyKsiegowe"));
    m_documents = new DocumentsPane(ctx, this);
    m_entries = new EntriesPane(ctx, this);
    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("PanelRok"));
    m_year->setFrameShape(QFrame::Panel);
    m_year->setFrameShadow(QFrame::Sunken);
    QFont bold = m_year->font();
    bold.setBold(true);
    m_year->setFont(bold);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(m_year);
    top->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_documents, 11);
    body->addWidget(line);
    body->addWidget(m_entries, 9);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    setGeometry(20, 80, 980, 620);
    connect(m_documents->postingButton(), &QPushButton::clicked, this, [this] { openPosting(); });
    connect(m_documents->numbersButton(), &QPushButton::clicked, this, [this] { openNumbers(); });
    // Printing needs both a handler and a successful commit of the focused field. The handler then
    // runs through runCommand with the dialogs.
    connect(m_documents->printButton(), &QPushButton::clicked, this, [this] {
        if (m_printHandler && widgets::FieldEditor::commitFocused())
            widgets::runCommand(m_ctx.dialogs, m_printHandler);
    });
}

TFDokumentyKsiegowe::~TFDokumentyKsiegowe() = default;

// Passing an empty function disables the print button again.
void TFDokumentyKsiegowe::setPrintHandler(std::function<void()> handler)
{
    m_printHandler = std::move(handler);
    m_documents->printButton()->setEnabled(bool(m_printHandler));
}

void TFDokumentyKsiegowe::prepare()
{
    TDM& dm = m_ctx.dm;
    // The title is the open fund's NazwaKasy, or empty when TKasy is closed.
    setWindowTitle(dm.TKasy.isOpen() ? dm.TKasy.field("NazwaKasy").asString() : QString());
    m_year->setText(QStringLiteral("Rok: ") + QString::number(m_ctx.session.processingDate.year));
    m_documents->bind();
    m_entries->bind();
    // A user who may only browse sees the journal but changes nothing in it.
    const bool readOnly = !m_ctx.session.hasRight(RightUpdate);
    m_documents->setReadOnly(readOnly);
    m_entries->setReadOnly(readOnly);
    // Moves to the last document, then to its first entry; the panes are already bound at this
    // point.
    widgets::runCommand(m_ctx.dialogs, [&dm] {
        dm.TDokumenty.last();
        dm.TDokPoz.first();
    });
}

int TFDokumentyKsiegowe::showForFund()
{
    prepare();
    const int answer = exec();
    // Unbinding runs in the reverse of prepare's bind order.
    m_entries->unbind();
    m_documents->unbind();
    return answer;
}

void TFDokumentyKsiegowe::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Deferred to the event loop so the grid takes focus after the show has finished. The grid is
    // the context object, so the call is dropped if the grid is gone.
    QTimer::singleShot(0, m_documents->grid(), [this] { m_documents->grid()->setFocus(); });
}

void TFDokumentyKsiegowe::openPosting()
{
    // Posting also needs the update right; the numbers window does not.
    if (!widgets::FieldEditor::commitFocused() || !updateRight::checkUpdateRight(m_ctx.session, m_ctx.dialogs))
        return;
    TFKsiegowanieAuto posting(m_ctx, this);
    posting.exec();
}

void TFDokumentyKsiegowe::openNumbers()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    TFNumeryDok numbers(m_ctx, this);
    numbers.exec();
}

void TFDokumentyKsiegowe::reject()
{
    if (!widgets::FieldEditor::commitFocused())
        return;
    TDM& dm = m_ctx.dm;
    // Documents are asked about first. A refusal at either prompt keeps the window open.
    if (!askPendingChanges(PendingQuestion, PendingQuestion, PendingCaption, dm.TDokumenty, m_ctx.dialogs))
        return;
    if (!askPendingChanges(PendingQuestion, PendingQuestion, PendingCaption, dm.TDokPoz, m_ctx.dialogs))
        return;
    QDialog::reject();
}

} // namespace kzp
