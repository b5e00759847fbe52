#pragma once

#include "maintenance/logic/ArchiveDeletion.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace kzp {

class Dialogs;

// "Kasowanie Archiwum": the backups of the archive folder, newest first; "Kasuj" (or a double
// click) deletes the one chosen while at least two are listed; "Odtwórz kopię" hands the chosen
// one to the restore window.
class TFKasowanieArchiwum : public QDialog {
    Q_OBJECT
public:
    TFKasowanieArchiwum(Dialogs& dialogs, const QString& archiveFolder, QWidget* parent = nullptr);

    // Lists the backups again.
    void listBackups();
    // "Kasuj".
    ArchiveDeletion::Outcome deleteSelected();

    // Opens the restore window for the backup chosen; answers true when the data were replaced
    // (the window then closes: the program starts again).
    std::function<bool(const QString& name)> onRestore;
    bool restored() const { return m_restored; }

    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* btnKasuj;
    QPushButton* btnOdtworz;
    QPushButton* btnZakoncz;

private:
    void restoreSelected();

    ArchiveDeletion m_deletion;
    bool m_restored = false;
};

} // namespace kzp
