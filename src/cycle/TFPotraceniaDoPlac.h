#pragma once

#include "cycle/logic/DeductionsWorksheet.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace widgets {
class CursorGrid;
class CursorNavigator;
} // namespace widgets

namespace kzp {

struct RuleContext;

// The deductions worksheet of the processing month: the month's rows with their totals, and the
// buttons that generate them, delete them, export the installments to payroll, register everything
// in the ledger and print the deductions list. The rules live in DeductionsWorksheet and the
// operations it starts; this window arranges the controls and shows the progress.
class TFPotraceniaDoPlac : public QDialog {
    Q_OBJECT
public:
    explicit TFPotraceniaDoPlac(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFPotraceniaDoPlac() override;

    // What "Raty/wkłady" opens (the deductions list window); the button is disabled without it.
    void setListHandler(std::function<void()> handler);

    // Prepares the window for the open fund (the title, the totals, the grid) without the modal loop.
    void prepare();
    int showWindow();

    // The buttons' actions, also for tests.
    void generate();
    void deleteUnregistered();
    void deleteAll();
    void exportToPayroll();
    void registerInLedger();
    void printList();
    void deleteCurrentRow();

    DeductionsWorksheet& worksheet() { return m_worksheet; }
    widgets::CursorGrid* grid() const { return m_grid; }
    widgets::CursorNavigator* navigator() const { return m_navigator; }
    QLineEdit* searchEdit() const { return m_search; }
    QLineEdit* monthField() const { return m_month; }
    QLabel* fundLabel() const { return m_fund; }
    QPushButton* button(const QString& objectName) const;
    QLabel* totalLabel(int which) const { return m_totals[which]; } // 0 Wkłady, 1 Raty, 2 Wpisowe, 3 RAZEM
    QFrame* waitPanel() const { return m_wait; }
    QLabel* warningMemo() const { return m_memo; }

    void reject() override;

protected:
    // Ctrl+Delete in the grid deletes the current row through the table's rules.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const QString& name, const QString& text, const QString& hint);
    void showTotals();
    void setBusy(bool busy);
    void showProgress(int done, int total);
    void placeOnScreen();

    RuleContext& m_ctx;
    DeductionsWorksheet m_worksheet;
    std::function<void()> m_listHandler;
    QLineEdit* m_month = nullptr;
    QLabel* m_fund = nullptr;
    widgets::CursorNavigator* m_navigator = nullptr;
    widgets::CursorGrid* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_buttons;
    QLabel* m_totals[4] = {};
    QFrame* m_wait = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_memo = nullptr;
    int m_shownPercent = -1;
};

} // namespace kzp
