#pragma once

#include "cycle/logic/DeductionGeneration.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kzp {

struct RuleContext;

// "Generowanie Potrąceń": the day the month's deductions are dated with, then the generation with
// its progress. The window closes after a run, whatever its outcome; a day outside the processing
// month keeps it open.
class TfrmGenerujPotracenia : public QDialog {
    Q_OBJECT
public:
    static inline const QString WrongYear = QStringLiteral("Wybierz ROK zgodny z rokiem przetwarzania !!");
    static inline const QString WrongMonth = QStringLiteral("Wybierz MIESIĄC zgodny z m-cem przetwarzania !!!");

    explicit TfrmGenerujPotracenia(RuleContext& ctx, QWidget* parent = nullptr);

    // The date picker at the processing date and the title for its month.
    void prepare();
    int showWindow();

    // "Generuj": answers whether the generation ran.
    bool generate();
    const DeductionGeneration::Result& lastResult() const { return m_result; }

    QLabel* title() const { return m_title; }
    QDateEdit* dateEdit() const { return m_date; }
    QProgressBar* gauge() const { return m_gauge; }
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    RuleContext& m_ctx;
    QLabel* m_title;
    QDateEdit* m_date;
    QProgressBar* m_gauge;
    QPushButton* m_generate;
    QPushButton* m_cancel;
    DeductionGeneration::Result m_result;
};

} // namespace kzp
