#pragma once

#include "accounting/logic/MonthlyPosting.h"

#include <QDialog>
#include <memory>

class QDateEdit;
class QPushButton;

namespace kzp {

struct RuleContext;

// The small dialog of the automatic monthly posting: the fund, the posting date (the last day of
// the processing month to begin with), "Księguj " and "Anuluj". While it is open the data
// module's posting-in-progress switch is raised.
class TFKsiegowanieAuto : public QDialog {
    Q_OBJECT
public:
    explicit TFKsiegowanieAuto(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFKsiegowanieAuto() override;

    QDateEdit* dateEdit() const { return m_date; }
    QPushButton* postButton() const { return m_post; }
    QPushButton* cancelButton() const { return m_cancel; }
    const MonthlyPosting::Result& lastResult() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void post();

    RuleContext& m_ctx;
    MonthlyPosting m_posting;
    std::unique_ptr<PostingInProgress> m_inProgress;
    QDateEdit* m_date = nullptr;
    QPushButton* m_post = nullptr;
    QPushButton* m_cancel = nullptr;
    MonthlyPosting::Result m_result;
};

} // namespace kzp
