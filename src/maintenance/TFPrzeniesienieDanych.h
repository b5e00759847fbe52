#pragma once

#include "maintenance/TakeoverServices.h"
#include "maintenance/logic/TakeoverResult.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kzp {

class Dialogs;

// "Przeniesienie danych z tabel Paradox": the administrator names the previous program's working
// directory and a new folder, the takeover runs with its progress shown and its question about
// refused rows asked through the dialogs, its report is shown in the preview, and after a
// successful takeover the new working directory can be opened at once.
class TFPrzeniesienieDanych : public QDialog {
    Q_OBJECT
public:
    TFPrzeniesienieDanych(Dialogs& dialogs, TakeoverServices services, QWidget* parent = nullptr);

    // "Przenieś": runs the takeover from the two folders typed in.
    void transfer();
    const TakeoverResult& result() const { return m_result; }

    QLineEdit* EditParadox;
    QLineEdit* EditNowy;
    QPushButton* BtnParadox;
    QPushButton* BtnNowy;
    QProgressBar* Postep;
    QLabel* LblEtap;
    QPushButton* BtnPrzenies;
    QPushButton* BtnZamknij;

protected:
    // Esc and the close button wait while the takeover works.
    void reject() override;

private:
    void chooseParadox();
    void chooseNew();
    void setWorking(bool working);

    Dialogs& m_dialogs;
    TakeoverServices m_services;
    TakeoverResult m_result;
    bool m_working = false;
};

} // namespace kzp
