/*
 * Builds the restore window. It holds a list of backups from ArchiveDeletion::backupsIn, a
 * description of the chosen one from BackupRestore::describe, and a log and gauge fed through
 * CopyObserver while BackupRestore::restore runs. choose fills the list and selects a row;
 * changing the row describes the backup again and enables Odtwórz only when describe reports no
 * problem. restoreChosen runs at most one restore at a time, accepts the dialog when any data were
 * replaced, and otherwise lists the backups again with the same one chosen. m_result keeps the
 * last result for restored and mustRestart.
 */
#include "maintenance/TFOdtwarzanieKopii.h"

#include "maintenance/logic/ArchiveDeletion.h"
#include "data/RuleContext.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

QString sizeText(qint64 bytes)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // Below 1 MiB the size is shown in kB, otherwise in MB, with one decimal and a Polish decimal
    // comma: 1536 bytes gives "1,5 kB" and 3·1024·1024 gives "3,0 MB".
    if (bytes < 1024 * 1024)
        return polish.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" kB");
    return polish.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

TFOdtwarzanieKopii::TFOdtwarzanieKopii(RuleContext& ctx, const QString& workDir, const QString& archiveFolder,
                                       QWidget* parent)
    : QDialog(parent), lstKopie(new QListWidget(this)), lblOpis(new QLabel(this)), Memo1(new QPlainTextEdit(this)),
      GKatalogi(new QProgressBar(this)), btnOdtworz(new QPushButton(QStringLiteral("Odtwórz"), this)),
      btnAnuluj(new QPushButton(QStringLiteral("Anuluj"), this)), m_archive(archiveFolder),
      m_restore(ctx, workDir, archiveFolder)
{
    setObjectName(QStringLiteral("TFOdtwarzanieKopii"));
    setWindowTitle(BackupRestore::Caption);
    lblOpis->setTextFormat(Qt::PlainText);
    lblOpis->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblOpis->setWordWrap(true);
    lblOpis->setFrameShape(QFrame::StyledPanel);
    lblOpis->setMinimumWidth(300);
    lblOpis->setMargin(6);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMaximumHeight(120);
    Memo1->setPlaceholderText(QStringLiteral("Przebieg odtwarzania: najpierw kopia bieżących danych, potem odtworzenie."));
    // The gauge is empty until the restore reports folders, and its text stays hidden until
    // currentFile supplies one.
    GKatalogi->setRange(0, 1);
    GKatalogi->setValue(0);
    GKatalogi->setTextVisible(false);
    btnOdtworz->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnAnuluj->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnOdtworz->setAutoDefault(false);
    btnAnuluj->setAutoDefault(false);
    connect(lstKopie, &QListWidget::currentRowChanged, this, [this] { describeChosen(); });
    connect(btnOdtworz, &QPushButton::clicked, this, [this] { restoreChosen(); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* choice = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Kopie w archiwum:"), this));
    left->addWidget(lstKopie, 1);
    choice->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Zawartość kopii:"), this));
    right->addWidget(lblOpis, 1);
    choice->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOdtworz);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice, 1);
    layout->addWidget(Memo1);
    layout->addWidget(GKatalogi);
    layout->addLayout(buttons);
    setTabOrder(lstKopie, btnOdtworz);
    setTabOrder(btnOdtworz, btnAnuluj);
    resize(760, 480);
}

void TFOdtwarzanieKopii::choose(const QString& name)
{
    lstKopie->clear();
    const QStringList names = ArchiveDeletion::backupsIn(m_archive);
    lstKopie->addItems(names);
    const int row = int(names.indexOf(name));
    // The named backup is chosen when it is listed, otherwise the first one, otherwise none.
    lstKopie->setCurrentRow(row >= 0 ? row : (names.isEmpty() ? -1 : 0));
    // Called directly as well, because currentRowChanged does not fire when the row stays the
    // same, for example -1 on an empty archive.
    describeChosen();
    lstKopie->setFocus();
}

void TFOdtwarzanieKopii::describeChosen()
{
    const QListWidgetItem* item = lstKopie->currentItem();
    // With no current item, restoring is disabled.
    if (!item) {
        lblOpis->setText(QStringLiteral("Brak kopii w archiwum."));
        btnOdtworz->setEnabled(false);
        return;
    }
    const BackupInfo info = m_restore.describe(item->text());
    // An invalid date shows as "?", and the folder is shown with the platform's separators.
    QString text = QStringLiteral("Kopia z dnia: %1\nFolder: %2\nRazem: %3\n")
                       .arg(info.date.isValid() ? info.date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("?"),
                            QDir::toNativeSeparators(info.folder), sizeText(info.size));
    // A non-empty problem replaces the fund list and keeps Odtwórz disabled.
    if (info.problem.isEmpty()) {
        text += QStringLiteral("Dane wspólne: %1\n\nKasy:\n").arg(sizeText(info.sharedSize));
        if (info.funds.isEmpty())
            text += QStringLiteral("  (brak)\n");
        for (const BackupInfo::Fund& fund : info.funds)
            text += QStringLiteral("  %1  %2  –  %3\n")
                        .arg(fund.folder, fund.name.isEmpty() ? QStringLiteral("(kasa spoza rejestru)") : fund.name,
                             sizeText(fund.size));
    } else {
        text += QStringLiteral("\n") + info.problem;
    }
    lblOpis->setText(text);
    btnOdtworz->setEnabled(info.problem.isEmpty());
}

BackupRestore::Result TFOdtwarzanieKopii::restoreChosen()
{
    const QListWidgetItem* item = lstKopie->currentItem();
    // Returns the previous result unchanged when nothing is chosen or a restore is already under
    // way, since log lets the event loop run during the restore.
    if (!item || m_working)
        return m_result;
    m_working = true;
    Memo1->clear();
    btnOdtworz->setEnabled(false);
    btnAnuluj->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The local object's destructor undoes the wait state on every way out, including an exception
    // from restore. It does not re-enable Odtwórz; describeChosen, called through choose, decides
    // that.
    struct Done {
        TFOdtwarzanieKopii* w;
        ~Done()
        {
            QApplication::restoreOverrideCursor();
            w->m_working = false;
            w->btnAnuluj->setEnabled(true);
        }
    } done{this};
    // The current time is passed to the restore, and progress comes back through this window's
    // CopyObserver methods.
    m_result = m_restore.restore(item->text(), *this, QDateTime::currentDateTime());
    if (m_result.replacedAny) { // decided: the program starts again, whole or to finish it
        // The window closes without listing again, and mustRestart then answers true to the
        // caller.
        accept();
        return m_result;
    }
    // Listing again shows any new backups, such as the copy of the current data made before the
    // restore, and re-enables Odtwórz through describeChosen.
    choose(item->text());
    return m_result;
}

void TFOdtwarzanieKopii::reject()
{
    // Esc and Anuluj do nothing while m_working is set.
    if (!m_working)
        QDialog::reject();
}

void TFOdtwarzanieKopii::log(const QString& line)
{
    Memo1->appendPlainText(line);
    // Lets the new line paint during the restore, with user input held back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFOdtwarzanieKopii::folderGauge(int position, int maximum)
{
    // A maximum of at least 1 avoids the busy-indicator state that a 0–0 range would give.
    GKatalogi->setRange(0, qMax(1, maximum));
    GKatalogi->setValue(position);
}

// This window shows neither progress within a folder nor the texts of the current folders.
void TFOdtwarzanieKopii::fileGauge(int, int)
{
}

void TFOdtwarzanieKopii::currentFile(const QString& text)
{
    // The current file's text is shown inside the gauge, and an empty text hides it.
    GKatalogi->setTextVisible(!text.isEmpty());
    GKatalogi->setFormat(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFOdtwarzanieKopii::currentFolders(const QString&)
{
}

} // namespace kzp
