#pragma once

#include <QDialog>

namespace widgets {
class CursorGrid;
class CursorNavigator;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The document codes shared by every fund: the symbol shown before a document's number and a
// description. Codes are not deleted here.
class TFKodyDokumentow : public QDialog {
    Q_OBJECT
public:
    explicit TFKodyDokumentow(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFKodyDokumentow() override;

    widgets::CursorNavigator* navigator() const { return m_navigator; }
    widgets::CursorGrid* grid() const { return m_grid; }

    void reject() override;

private:
    RuleContext& m_ctx;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
};

} // namespace kzp
