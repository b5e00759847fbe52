#pragma once

#include "store/Cursor.h"

#include <QDialog>

class QComboBox;

namespace widgets {
class CursorGrid;
class CursorNavigator;
class FieldLookupCombo;
} // namespace widgets

namespace kzp {

class FieldItemCombo;
struct RuleContext;

// The open fund's operation map: for each fund operation and payment form, the account and side
// the automatic monthly posting writes it to.
class TFKontaTab : public QDialog {
    Q_OBJECT
public:
    explicit TFKontaTab(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFKontaTab() override;

    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }
    widgets::FieldLookupCombo* operationCombo() const { return m_operation; }
    widgets::FieldLookupCombo* formCombo() const { return m_form; }
    widgets::FieldLookupCombo* accountCombo() const { return m_account; }
    FieldItemCombo* sideCombo() const { return m_side; }

    void reject() override;

private:
    RuleContext& m_ctx;
    // Lists of the choosing combos, each on a cursor of its own; the operations unfiltered, so
    // that "XX" and "30" can be chosen.
    store::Cursor m_operations;
    store::Cursor m_forms;
    store::Cursor m_accounts;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    widgets::FieldLookupCombo* m_operation = nullptr;
    widgets::FieldLookupCombo* m_form = nullptr;
    widgets::FieldLookupCombo* m_account = nullptr;
    FieldItemCombo* m_side = nullptr;
};

} // namespace kzp
