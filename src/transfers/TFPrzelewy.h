#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace report {
class Report;
}

namespace kzp {

class PayoutModel;
struct RuleContext;

// "Przelewy": the open fund's payouts of a period that can be paid by transfer, ticked by the
// clerk and written into a transfer file for the bank, and the statement of what was sent. The
// rules are the logic's (PayoutList, TransferWriting, TransferStatement); the window arranges them.
class TFPrzelewy : public QDialog {
    Q_OBJECT
public:
    TFPrzelewy(RuleContext& ctx, QWidget* parent = nullptr);
    ~TFPrzelewy() override;

    // Shows a statement (the program's preview; tests record it).
    std::function<void(report::Report&)> preview;
    // Asks for the transfer file's name, starting from the one typed; empty when cancelled.
    std::function<QString(QWidget*, const QString&)> chooseFile;

    // Reads the period's payouts again.
    void reload();
    void writeFile();
    void previewPeriod();
    void previewFile();

    PayoutModel& model() const { return *m_model; }
    QTableView* table() const { return m_table; }
    QLineEdit* fileEdit() const { return m_file; }
    QCheckBox* csvBox() const { return m_csv; }
    QCheckBox* withSentBox() const { return m_withSent; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QLabel* summary() const { return m_summary; }

private:
    void showSummary();
    QString folder() const;

    RuleContext& m_ctx;
    PayoutModel* m_model;
    QTableView* m_table;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_withSent;
    QDateEdit* m_execution;
    QLineEdit* m_file;
    QCheckBox* m_csv;
    QLabel* m_summary;
    QPushButton* m_write;
    qint64 m_lastFile = 0;
};

} // namespace kzp
