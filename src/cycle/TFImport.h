#pragma once

#include "cycle/logic/PayrollImport.h"

#include <QDialog>
#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QSpinBox;

namespace kzp {

struct RuleContext;
class BatchModeGuard;

// "I M P O R T   wpłat   z systemu   płacowego": picks the month and imports what the payroll
// withheld from its KART or LIS files. While the window is open the payroll-import batch mode is
// on. Either import button closes the window after its action, whatever the outcome.
class TFImport : public QDialog {
    Q_OBJECT
public:
    explicit TFImport(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFImport() override;

    // Spinners at the month after the fund's last import; then modal.
    int showWindow();
    void prepare();

    // Called after a completed import with its month (the program shows the reconciliation).
    void setAfterImport(std::function<void(int year, int month)> handler) { m_afterImport = std::move(handler); }

    PayrollImport::Result importFrom(PayrollImport::Source source);
    const PayrollImport::Result& lastResult() const { return m_result; }

    QSpinBox* SpinEditRok() const { return m_year; }
    QSpinBox* SpinEditMc() const { return m_month; }
    QPushButton* kartButton() const { return m_kart; }
    QPushButton* lisButton() const { return m_lis; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    RuleContext& m_ctx;
    std::unique_ptr<BatchModeGuard> m_batch;
    std::function<void(int, int)> m_afterImport;
    PayrollImport::Result m_result;
    QSpinBox* m_year;
    QSpinBox* m_month;
    QPushButton* m_kart;
    QPushButton* m_lis;
    QPushButton* m_cancel;
    QProgressBar* m_gauge;
};

} // namespace kzp
