#pragma once

#include "maintenance/logic/FileCopier.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kzp {

class Dialogs;

// "Archiwizacja": the copier's window. Started with the copy's parameters, it asks (when told to),
// shows itself and copies at once, with the log, the gauges of the folder's files and of the
// folders, and the current file and folders. "Zamknij" (and Esc) waits until the copy is over.
class TFKopiowaniePlikow : public QDialog, public CopyObserver {
    Q_OBJECT
public:
    explicit TFKopiowaniePlikow(Dialogs& dialogs, QWidget* parent = nullptr);

    // The question and the checks, then the window modally with the copy. False when the copy did
    // not start.
    bool start(const CopyParameters& parameters);
    // Without the modal loop: the checks and the parameters; the copy waits for copy().
    bool prepare(const CopyParameters& parameters);
    // The copy as the window runs it when it is shown.
    FileCopier::Result copy();
    bool isCopying() const { return m_copying; }
    const FileCopier::Result& result() const { return m_result; }

    // Called when the copy has run, before "Zamknij" is enabled: what becomes of the copy (a
    // backup gets its name here). Its answer is whether the copy is complete.
    std::function<bool(const FileCopier::Result&, CopyObserver&)> onCopied;
    bool completed() const { return m_completed; }

    QPlainTextEdit* Memo1;
    QProgressBar* GZbiory;
    QProgressBar* GKatalogi;
    QLabel* LZbiory;
    QLabel* LKatalogi;
    QPushButton* btnZamknij;

    // CopyObserver
    void log(const QString& line) override;
    void folderGauge(int position, int maximum) override;
    void fileGauge(int position, int maximum) override;
    void currentFile(const QString& text) override;
    void currentFolders(const QString& text) override;

    // Esc and closing wait while the work runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepPainting();
    // Long paths are shortened in the middle to the label's width; the whole text is its tooltip.
    static void showShortened(QLabel* label, const QString& text);

    FileCopier m_copier;
    CopyParameters m_parameters;
    FileCopier::Result m_result;
    bool m_copying = false;
    bool m_completed = false;
    bool m_pending = false;
    QElapsedTimer m_sincePaint;
};

} // namespace kzp
