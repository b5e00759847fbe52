#pragma once

#include "accounting/logic/AccountTurnover.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace store {
class Cursor;
}
namespace widgets {
class CursorGrid;
}

namespace kzp {

struct RuleContext;

// "Salda i Obroty  miesięczne": the chart of accounts on the left; for the account under the
// cursor and the month chosen, the opening balance of the month, the month's entries, its
// turnover and the closing balance. Every move in the accounts grid computes again.
class TFSaldaKont : public QDialog {
    Q_OBJECT
public:
    explicit TFSaldaKont(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFSaldaKont() override;

    // "Drukuj": receives the window's month.
    void setPrintHandler(std::function<void(int month)> handler) { m_print = std::move(handler); }

    // Opens the accounts and computes for the processing month; showWindow then runs it modally.
    void prepare();
    int showWindow();

    void setMonth(int month);
    int month() const { return m_month; }
    const TurnoverFigures& figures() const { return m_figures; }

    store::Cursor& accounts() const { return *m_accounts; }
    widgets::CursorGrid* accountsGrid() const { return m_accountsGrid; }
    widgets::CursorGrid* entriesGrid() const { return m_entriesGrid; }
    QListWidget* monthList() const { return m_months; }
    // PocWN, PocMA, ObrWN, ObrMA, SalWN, SalMA.
    QLineEdit* box(const QString& name) const;
    QPushButton* printButton() const { return m_printButton; }

protected:
    void done(int result) override;

private:
    void recompute();

    RuleContext& m_ctx;
    AccountTurnover m_turnover;
    std::unique_ptr<store::Cursor> m_accounts;
    TurnoverFigures m_figures;
    int m_month = 1;
    bool m_computing = false;
    widgets::CursorGrid* m_accountsGrid;
    widgets::CursorGrid* m_entriesGrid;
    QListWidget* m_months;
    QLineEdit* m_year;
    QLineEdit* m_boxes[6];
    QPushButton* m_printButton;
    QPushButton* m_closeButton;
    std::function<void(int)> m_print;
};

} // namespace kzp
