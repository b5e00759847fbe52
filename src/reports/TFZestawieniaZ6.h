#pragma once

#include "reports/logic/DeductionsListZ6.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report { class Report; }
namespace widgets { class CursorGrid; }

namespace kzp {

struct RuleContext;

// The choice of the deductions list: Z6 for all members or one, Z6a for one department or all of
// them department by department, previewed or printed through the print routine.
class TFZestawieniaZ6 : public QDialog {
    Q_OBJECT
public:
    static inline const QString ChooseMember = QStringLiteral("Proszę wybrać pracownika !!!");
    static inline const QString ChooseDepartment = QStringLiteral("Proszę wybrać dział!!!");

    // `print` previews (true) or prints (false) the report made for the choice.
    using Print = std::function<void(report::Report&, bool preview)>;
    TFZestawieniaZ6(RuleContext& ctx, Print print, QWidget* parent = nullptr);
    ~TFZestawieniaZ6() override;

    void prepare();
    int showWindow();

    // "Podgląd" / "Drukuj": answers whether the report went to the print routine.
    bool run(bool preview);
    // The choice as it stands; nullopt after telling the user what is missing.
    std::optional<Z6Selection> selection();

    void choose(Z6Selection::Kind kind);
    widgets::CursorGrid* membersGrid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_search; }
    QComboBox* departments() const { return m_departments; }
    QRadioButton* kindButton(Z6Selection::Kind kind) const;
    QRadioButton* newPageButton() const { return m_newPage; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* printButton() const { return m_print; }

private:
    void kindChanged();

    RuleContext& m_ctx;
    Print m_printReport;
    widgets::CursorGrid* m_grid;
    QLineEdit* m_search;
    QComboBox* m_departments;
    QButtonGroup* m_kinds;
    QRadioButton* m_newPage;
    QRadioButton* m_sameFlow;
    QPushButton* m_preview;
    QPushButton* m_print;
    int m_member = 0;
    int m_department = 0;
};

} // namespace kzp
