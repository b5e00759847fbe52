#pragma once

#include <QDialog>

namespace widgets {
class CursorGrid;
class CursorNavigator;
class FieldLookupCombo;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The fund's document number counters, one per year and document code. Counters are made by the
// numbering when a code is first chosen in a year; here they are corrected (to continue a paper
// numbering, say) or deleted, never added.
class TFNumeryDok : public QDialog {
    Q_OBJECT
public:
    explicit TFNumeryDok(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFNumeryDok() override;

    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }
    widgets::FieldLookupCombo* codeCombo() const { return m_code; }

    void reject() override;

private:
    RuleContext& m_ctx;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    widgets::FieldLookupCombo* m_code = nullptr;
};

} // namespace kzp
