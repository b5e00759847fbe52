#pragma once

#include "store/Cursor.h"

#include <QWidget>

class QLabel;
class QMenu;

namespace widgets {
class CursorGrid;
class CursorNavigator;
class FieldLookupCombo;
class FieldLineEdit;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The right half of the documents window: the current document's totals and its entries with
// their navigator, grid, context menu and edit panel.
class EntriesPane : public QWidget {
    Q_OBJECT
public:
    explicit EntriesPane(RuleContext& ctx, QWidget* parent = nullptr);
    ~EntriesPane() override;

    void bind();
    void unbind();

    // For a user without the update right: the navigator keeps only its moves and the edit panel
    // takes no typing.
    void setReadOnly(bool readOnly);

    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }
    QMenu* gridMenu() const { return m_menu; }
    widgets::FieldLineEdit* lpEdit() const { return m_lp; }
    widgets::FieldLookupCombo* accountCombo() const { return m_account; }
    widgets::FieldLineEdit* debitEdit() const { return m_debit; }
    widgets::FieldLineEdit* creditEdit() const { return m_credit; }
    widgets::FieldLineEdit* textEdit() const { return m_text; }
    QLabel* debitTotal() const { return m_totalWn; }
    QLabel* creditTotal() const { return m_totalMa; }
    QLabel* functionLabel() const { return m_label; }

private:
    void followState();
    void showTotals();

    RuleContext& m_ctx;
    // The accounts offered by the account list, in symbol order, on a cursor of its own.
    store::Cursor m_accounts;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    QLabel* m_totalWn = nullptr;
    QLabel* m_totalMa = nullptr;
    widgets::FieldLineEdit* m_lp = nullptr;
    widgets::FieldLookupCombo* m_account = nullptr;
    widgets::FieldLineEdit* m_debit = nullptr;
    widgets::FieldLineEdit* m_credit = nullptr;
    widgets::FieldLineEdit* m_text = nullptr;
    widgets::FieldLineEdit* m_accountName = nullptr;
    QLabel* m_label = nullptr;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kzp
