#pragma once

#include "cycle/logic/MonthClosing.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kzp {

struct RuleContext;

// Month closing and its cancelling for the current fund: shows the month that will be closed or
// reopened and moves the closing date by one month with the action button.
class TFZamkniecie : public QDialog {
    Q_OBJECT
public:
    TFZamkniecie(RuleContext& ctx, MonthClosing::Mode mode, QWidget* parent = nullptr);

    // The rights and closing-date checks, then the window modally; QDialog::Rejected when refused.
    int showWindow();
    // The same checks and the texts without the modal loop; false when refused.
    bool prepare();

    // The action button: close or cancel; true when the date moved (the window is then accepted).
    bool run();

    QLabel* periodPanel() const { return m_period; }
    QLabel* periodLabel() const { return m_periodLabel; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* closeButton() const { return m_close; }

private:
    RuleContext& m_ctx;
    MonthClosing::Mode m_mode;
    MonthClosing m_closing;
    QLabel* m_warning;
    QLabel* m_note;
    QLabel* m_periodLabel;
    QLabel* m_period;
    QPushButton* m_action;
    QPushButton* m_close;
};

} // namespace kzp
