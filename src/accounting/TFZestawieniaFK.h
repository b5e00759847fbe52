#pragma once

#include "accounting/logic/AccountingStatements.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {
class CursorGrid;
}

namespace kzp {

struct RuleContext;

// The choices of the statements window that outlive one opening of it.
struct StatementChoices {
    int printMode = 0;
    bool monthlyOnly = false;
    int accountRange = 0;
    QString account;
    int documentRange = 0;
};

// The accounting statements window: chooses F1, F2 or F3, the month of the processing year, the
// print mode, the range of accounts or documents, and starts the preview or the printing.
class TFZestawieniaFK : public QDialog {
    Q_OBJECT
public:
    TFZestawieniaFK(RuleContext& ctx, StatementChoices& choices, AccountingStatements::PrintFunction print,
                    QWidget* parent = nullptr);
    ~TFZestawieniaFK() override;

    // Sets the window up for statement 0..2 and month 1..12; false (with the message) for another
    // statement number. showWindow then runs it modally.
    bool prepare(int statement, int month);
    int showWindow(int statement, int month);

    // BBMonitor / BBDrukarka.
    void start(bool preview);
    // The selection the controls make now.
    AccountStatementSelection selection() const;
    int statement() const { return m_statement; }

    QComboBox* statementCombo() const { return m_statementCombo; }
    QComboBox* monthCombo() const { return m_month; }
    QGroupBox* printModeGroup() const { return m_modeBox; }
    QButtonGroup* printModes() const { return m_modes; }
    QWidget* monthlyPanel() const { return m_monthlyPanel; }
    QCheckBox* monthlyOnly() const { return m_monthlyOnly; }
    QGroupBox* accountsGroup() const { return m_accountsBox; }
    QButtonGroup* accountRange() const { return m_accountRange; }
    QWidget* accountPanel() const { return m_accountPanel; }
    QLineEdit* accountEdit() const { return m_account; }
    QGroupBox* documentsGroup() const { return m_documentsBox; }
    QButtonGroup* documentRange() const { return m_documentRange; }
    QWidget* documentPanel() const { return m_documentPanel; }
    widgets::CursorGrid* documentGrid() const { return m_documents; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* printButton() const { return m_printer; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void done(int result) override;

private:
    void setUpFor(int comboIndex);
    void updatePanels();
    void storeChoices();

    RuleContext& m_ctx;
    StatementChoices& m_choices;
    AccountingStatements m_statements;
    int m_statement = 0;
    QComboBox* m_statementCombo;
    QLineEdit* m_year;
    QComboBox* m_month;
    QGroupBox* m_modeBox;
    QButtonGroup* m_modes;
    QWidget* m_monthlyPanel;
    QCheckBox* m_monthlyOnly;
    QGroupBox* m_accountsBox;
    QButtonGroup* m_accountRange;
    QWidget* m_accountPanel;
    QLineEdit* m_account;
    QGroupBox* m_documentsBox;
    QButtonGroup* m_documentRange;
    QWidget* m_documentPanel;
    widgets::CursorGrid* m_documents;
    QPushButton* m_preview;
    QPushButton* m_printer;
    QPushButton* m_close;
};

} // namespace kzp
