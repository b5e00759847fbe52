#pragma once

#include "reports/logic/MemberStatementChoice.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

namespace kzp {

struct RuleContext;

// The small window of the member card's own statements: Z5, the repayments of the current loan,
// and Z55, the current member's contributions in a period chosen here. Preview, print or cancel.
class TFZestawieniaSplat : public QDialog {
    Q_OBJECT
public:
    TFZestawieniaSplat(RuleContext& ctx, MemberStatementChoice::Printer printer, QWidget* parent = nullptr);

    // Opens the window for statement 5 or 55 and answers when it is closed; refused (no window,
    // false) while a ledger row is being typed.
    bool showFor(int number);
    bool prepare(int number);

    void printChosen(bool preview);

    QLabel* nameLabel() const { return m_name; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* periodPanel() const { return m_period; }
    QDateEdit* fromEdit() const { return m_od; }
    QDateEdit* toEdit() const { return m_do; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* printButton() const { return m_print; }

private:
    RuleContext& m_ctx;
    MemberStatementChoice m_choice;
    MemberStatementChoice::Printer m_printer;
    int m_number = 5;
    int m_memberId = 0;
    int m_loanId = 0;
    QLabel* m_name;
    QLabel* m_title;
    QWidget* m_period;
    QDateEdit* m_od;
    QDateEdit* m_do;
    QPushButton* m_preview;
    QPushButton* m_print;
};

} // namespace kzp
