#pragma once

#include <QDialog>

class QMenu;

namespace widgets {
class CursorGrid;
class CursorNavigator;
class FieldLineEdit;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The chart of accounts shared by every fund: symbols and names of the accounts.
class TFKonta : public QDialog {
    Q_OBJECT
public:
    explicit TFKonta(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFKonta() override;

    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }
    widgets::FieldLineEdit* symbolEdit() const { return m_symbol; }
    QMenu* gridMenu() const { return m_menu; }

    // Closing asks about an account being changed or added; Esc closes too.
    void reject() override;

private:
    RuleContext& m_ctx;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    widgets::FieldLineEdit* m_symbol = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace kzp
