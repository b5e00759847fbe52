/*
 * Chooses how each column of the deductions grid is edited. ShownOnly gives no editor, so its
 * columns are read-only. OperationChoice offers a combo box of three operation codes labelled with
 * their descriptions from TOperacje, and writes the chosen code into the current TPotr row.
 * installDeductionDelegates matches both delegates to columns by header title, which is why the
 * grid must already have its model.
 */
#include "cycle/DeductionGridDelegates.h"

#include "data/RuleContext.h"
#include "data/TDM.h"
#include "widgets/CommandBoundary.h"
#include "widgets/CursorGrid.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace kzp {

namespace {

class ShownOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor is what makes the column read-only.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

class OperationChoice : public QStyledItemDelegate {
public:
    OperationChoice(RuleContext& ctx, QObject* parent) : QStyledItemDelegate(parent), m_ctx(ctx) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        store::Cursor& operations = m_ctx.dm.TOperacje;
        // Opens the operations table on first use; it is left open afterwards.
        if (!operations.isOpen())
            operations.open();
        // The order is fixed. A code missing from TOperacje is shown as its bare code, and the
        // code stays the item data either way.
        for (const char* code : {"30", "20", "10"}) {
            QString text = QString::fromLatin1(code);
            if (operations.locate(QStringLiteral("Operacja"), {text}))
                text = operations.field("OpisOperacji").asString();
            combo->addItem(text, QString::fromLatin1(code));
        }
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // The current value comes from the current row of the TPotr cursor, not from the model
        // index. An unknown code gives findData -1, so the combo falls back to the first entry,
        // "30".
        const int i = combo->findData(m_ctx.dm.TPotr.field("Operacja").asString());
        combo->setCurrentIndex(qMax(0, i));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        const QString code = static_cast<QComboBox*>(editor)->currentData().toString();
        store::Cursor& potr = m_ctx.dm.TPotr;
        // An unchanged choice returns early, so the row is never put into edit mode.
        if (code == potr.field("Operacja").asString())
            return;
        // Edit and setValue run inside runCommand, so a rule refusal is reported through the
        // dialogs.
        widgets::runCommand(m_ctx.dialogs, [&] {
            potr.edit();
            potr.setValue("Operacja", code);
        });
    }

private:
    RuleContext& m_ctx;
};

} // namespace

void installDeductionDelegates(widgets::CursorGrid& grid, RuleContext& ctx)
{
    auto* shown = new ShownOnly(&grid);
    auto* choice = new OperationChoice(ctx, &grid);
    // Without a model there are no columns, and no delegate is installed; both delegates are still
    // created, owned by the grid.
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        const QString title = grid.model()->headerData(c, Qt::Horizontal).toString();
        // "Kwota" keeps the grid's own delegate, so the amount is typed.
        if (title == QLatin1String("Kwota"))
            continue;
        grid.setItemDelegateForColumn(c, title == QLatin1String("Operacja") ? static_cast<QStyledItemDelegate*>(choice)
                                                                            : shown);
    }
}

} // namespace kzp
