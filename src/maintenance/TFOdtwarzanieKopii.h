#pragma once

#include "maintenance/logic/BackupRestore.h"
#include "maintenance/logic/FileCopier.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kzp {

struct RuleContext;

// "Odtwarzanie kopii": the backups of the archive folder with the date, the funds and the sizes of
// the one chosen; "Odtwórz" backs up the current data and restores the chosen backup.
class TFOdtwarzanieKopii : public QDialog, public CopyObserver {
    Q_OBJECT
public:
    TFOdtwarzanieKopii(RuleContext& ctx, const QString& workDir, const QString& archiveFolder,
                       QWidget* parent = nullptr);

    // Lists the backups and chooses the one of that name.
    void choose(const QString& name);
    // "Odtwórz".
    BackupRestore::Result restoreChosen();
    // The backup's data is the working directory's, whole.
    bool restored() const { return m_result.restored; }
    // The restore was decided (also when it is to be finished at the next start): the program
    // must start again.
    bool mustRestart() const { return m_result.replacedAny; }

    QListWidget* lstKopie;
    QLabel* lblOpis;
    QPlainTextEdit* Memo1;
    QProgressBar* GKatalogi;
    QPushButton* btnOdtworz;
    QPushButton* btnAnuluj;

    // CopyObserver
    void log(const QString& line) override;
    void folderGauge(int position, int maximum) override;
    void fileGauge(int position, int maximum) override;
    void currentFile(const QString& text) override;
    void currentFolders(const QString& text) override;

    // Esc and closing wait while the work runs.
    void reject() override;

private:
    void describeChosen();

    QString m_archive;
    BackupRestore m_restore;
    BackupRestore::Result m_result;
    bool m_working = false;
};

// Sizes as a clerk reads them: "12,5 MB".
QString sizeText(qint64 bytes);

} // namespace kzp
