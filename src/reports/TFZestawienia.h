#pragma once

#include "reports/logic/MemberStatementChoice.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace widgets { class CursorGrid; }

namespace kzp {

struct RuleContext;

// The statement selection window: which member statement (Z1, Z2, Z3, Z4 or the confirmations
// Z7), for which month or period, for all members, one member or one department, with its layout;
// then a preview or a print.
class TFZestawienia : public QDialog {
    Q_OBJECT
public:
    TFZestawienia(RuleContext& ctx, MemberStatementChoice::Printer printer, QWidget* parent = nullptr);
    ~TFZestawienia() override;

    // Opens the window for statement 1, 2, 3, 4 or 7 and answers when it is closed. Refused (no
    // window, false) while a ledger row is being typed or for any other statement number.
    bool showFor(int number);
    // The preparation of showFor without the modal loop; false when refused.
    bool prepare(int number);
    // Puts back what prepare changed (the members list's filter).
    void release();

    // The selection the controls make now.
    StatementSelection selection() const;
    // Previews (true) or prints the statement chosen.
    void printChosen(bool preview);

    QComboBox* statementList() const { return m_cmbJakiWydruk; }
    QSpinBox* yearEdit() const { return m_rok; }
    QComboBox* monthList() const { return m_miesiac; }
    QDateEdit* fromEdit() const { return m_od; }
    QDateEdit* toEdit() const { return m_do; }
    QRadioButton* peopleButton(int index) const { return m_people[index]; }
    widgets::CursorGrid* membersGrid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_search; }
    QWidget* searchPanel() const { return m_pnlSzukaj; }
    QComboBox* departmentList() const { return m_cmbDzialy; }
    QRadioButton* summaryButton(int index) const { return m_summary[index]; }
    QRadioButton* paymentsButton(int index) const { return m_payments[index]; }
    QRadioButton* layoutButton(int index) const { return m_layout[index]; }
    QGroupBox* summaryBox() const { return m_summaryBox; }
    QGroupBox* paymentsBox() const { return m_paymentsBox; }
    QGroupBox* layoutBox() const { return m_layoutBox; }
    QPushButton* textsButton() const { return m_bbOpisy; }
    QPushButton* previewButton() const { return m_bbMonitor; }
    QPushButton* printButton() const { return m_bbDrukarka; }
    QLabel* titleLabel() const { return m_title; }
    int memberId() const { return m_memberId; }

    void reject() override;

private:
    void buildControls();
    void showControlsOf(int number);
    void peopleChanged(int index);
    void fillDepartments();
    void departmentChosen(int index);
    void rememberMember();
    void openTexts();

    RuleContext& m_ctx;
    MemberStatementChoice m_choice;
    MemberStatementChoice::Printer m_printer;
    bool m_prepared = false;
    bool m_savedFiltered = false;
    int m_memberId = 0;
    int m_departmentId = 0;
    QList<int> m_departmentIds;

    QComboBox* m_cmbJakiWydruk;
    QLabel* m_title;
    QWidget* m_monthPanel;
    QSpinBox* m_rok;
    QComboBox* m_miesiac;
    QWidget* m_periodPanel;
    QDateEdit* m_od;
    QDateEdit* m_do;
    QRadioButton* m_people[3];
    QButtonGroup* m_peopleGroup;
    QWidget* m_pnlSzukaj;
    QLineEdit* m_search;
    widgets::CursorGrid* m_grid;
    QLabel* m_departmentLabel;
    QComboBox* m_cmbDzialy;
    QGroupBox* m_summaryBox;
    QRadioButton* m_summary[2];
    QGroupBox* m_pageBox;
    QGroupBox* m_paymentsBox;
    QRadioButton* m_payments[6];
    QGroupBox* m_layoutBox;
    QRadioButton* m_layout[2];
    QPushButton* m_bbOpisy;
    QPushButton* m_bbMonitor;
    QPushButton* m_bbDrukarka;
    QPushButton* m_close;
};

} // namespace kzp
