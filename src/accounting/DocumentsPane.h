#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace widgets {
class CursorGrid;
class CursorNavigator;
class FieldLookupCombo;
class FieldLineEdit;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The left half of the documents window: the year's documents with their buttons, navigator,
// grid, context menu (the lock toggle among its items) and edit panel.
class DocumentsPane : public QWidget {
    Q_OBJECT
public:
    explicit DocumentsPane(RuleContext& ctx, QWidget* parent = nullptr);
    ~DocumentsPane() override;

    void bind();
    void unbind();

    QPushButton* postingButton() const { return m_posting; }
    QPushButton* numbersButton() const { return m_numbers; }
    QPushButton* printButton() const { return m_print; }
    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }
    QMenu* gridMenu() const { return m_menu; }
    widgets::FieldLookupCombo* codeCombo() const { return m_code; }
    widgets::FieldLineEdit* numberEdit() const { return m_number; }
    widgets::FieldLineEdit* dateEdit() const { return m_date; }
    widgets::FieldLineEdit* textEdit() const { return m_text; }
    QLabel* functionLabel() const { return m_label; }

    // For a user without the update right: the navigator keeps only its moves and the edit panel
    // takes no typing. The commands that change a document say why they refuse.
    void setReadOnly(bool readOnly);

    // "B L O K A D A dokumentu".
    void toggleLock();

private:
    void followState();

    RuleContext& m_ctx;
    QPushButton* m_posting = nullptr;
    QPushButton* m_numbers = nullptr;
    QPushButton* m_print = nullptr;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    widgets::FieldLookupCombo* m_code = nullptr;
    widgets::FieldLineEdit* m_number = nullptr;
    widgets::FieldLineEdit* m_date = nullptr;
    widgets::FieldLineEdit* m_text = nullptr;
    QLabel* m_label = nullptr;
    QMetaObject::Connection m_stateConnection;
};

} // namespace kzp
