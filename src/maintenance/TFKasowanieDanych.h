#pragma once

#include "maintenance/logic/DataPurge.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kzp {

struct RuleContext;

// "Kasowanie danych ": the purge of the open fund's data up to the end of a chosen year. The
// data-purge batch mode is on while the window is open; "Kasuj ....." closes it after its work,
// whatever the outcome.
class TFKasowanieDanych : public QDialog {
    Q_OBJECT
public:
    explicit TFKasowanieDanych(RuleContext& ctx, QWidget* parent = nullptr);

    // Shows the window modally for the open fund.
    int showWindow();
    // The same without the modal loop: the fund's name and the year to start with.
    void prepare();
    // "Kasuj .....": `today` stands for the system clock.
    DataPurge::Result purge(const QDate& today);

    QLabel* lblKasa;
    QSpinBox* SpinEditRok;
    QLabel* pnlCzekaj;
    QPushButton* btnKasuj;
    QPushButton* btnAnuluj;

private:
    RuleContext& m_ctx;
    DataPurge m_purge;
    bool m_waiting = false;
};

} // namespace kzp
