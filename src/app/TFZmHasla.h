#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kzp {

struct RuleContext;

// "Zmiana hasla": the logged-in user changes his own password. OK tries the change, tells the
// outcome and closes the window whatever it was.
class TFZmHasla : public QDialog {
    Q_OBJECT
public:
    explicit TFZmHasla(RuleContext& ctx, QWidget* parent = nullptr);

    QLineEdit* oldPasswordEdit() const { return m_old; }
    QLineEdit* newPasswordEdit() const { return m_new; }
    QLineEdit* repeatedPasswordEdit() const { return m_repeated; }

    // Empties the three fields (done when the window is shown).
    void clearFields();

    // The change that cannot be skipped (a login with the initial password): no Anuluj, Esc and
    // the window's close button do nothing, the initial password is refused as the new one, and
    // the window closes only once the new password is stored. `carriedOver`: the old password
    // came from the previous program's readable table and may not be kept either.
    void setForced(bool forced, bool carriedOver = false);
    bool isForced() const { return m_forced; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    RuleContext& m_ctx;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeated = nullptr;
    QLabel* m_forcedNote = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_forced = false;
    bool m_carriedOver = false;
};

} // namespace kzp
