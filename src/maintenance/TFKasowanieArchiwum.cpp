/*
 * Builds the archive-deletion dialog: a list of backup names from the ArchiveDeletion member, with
 * buttons to delete, restore or close. Every change to the list goes through listBackups, which
 * refills it from m_deletion and decides which buttons are enabled, so deleteSelected and
 * restoreSelected call it after their work. Restoring is handed to the onRestore callback set by
 * the owner; a true answer marks the dialog restored and closes it.
 */
#include "maintenance/TFKasowanieArchiwum.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kzp {

TFKasowanieArchiwum::TFKasowanieArchiwum(Dialogs& dialogs, const QString& archiveFolder, QWidget* parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Archiwum z dnia:"), this)), ListBox1(new QListWidget(this)),
      btnKasuj(new QPushButton(QStringLiteral("Kasuj"), this)),
      btnOdtworz(new QPushButton(QStringLiteral("Odtwórz kopię"), this)),
      btnZakoncz(new QPushButton(QStringLiteral("Zakończ"), this)), m_deletion(dialogs, archiveFolder)
{
    setObjectName(QStringLiteral("TFKasowanieArchiwum"));
    setWindowTitle(QStringLiteral("Kasowanie Archiwum"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1->setBuddy(ListBox1);
    QFont mono = ListBox1->font();
    mono.setPointSizeF(mono.pointSizeF() * 1.1);
    ListBox1->setFont(mono);
    btnKasuj->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnOdtworz->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnZakoncz->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnOdtworz->setToolTip(QStringLiteral("Odtwarza dane programu z wybranej kopii"));
    // No button becomes the default one, so pressing Enter in the list triggers none of them.
    for (QPushButton* b : {btnKasuj, btnOdtworz, btnZakoncz})
        b->setAutoDefault(false);
    connect(btnKasuj, &QPushButton::clicked, this, [this] { deleteSelected(); });
    // A double click goes through the same checks as the Kasuj button.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { deleteSelected(); });
    connect(btnOdtworz, &QPushButton::clicked, this, [this] { restoreSelected(); });
    connect(btnZakoncz, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnKasuj);
    buttons->addWidget(btnOdtworz);
    buttons->addStretch(1);
    buttons->addWidget(btnZakoncz);
    auto* row = new QHBoxLayout;
    row->addWidget(ListBox1, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row, 1);
    setTabOrder(ListBox1, btnKasuj);
    setTabOrder(btnKasuj, btnOdtworz);
    setTabOrder(btnOdtworz, btnZakoncz);
    resize(460, 360);
    listBackups();
}

void TFKasowanieArchiwum::listBackups()
{
    ListBox1->clear();
    const QStringList names = m_deletion.list();
    ListBox1->addItems(names);
    // The first row is chosen so the buttons act on something at once; on an empty list nothing is
    // current, and both handlers then return early.
    if (!names.isEmpty())
        ListBox1->setCurrentRow(0);
    // Whether deleting is allowed depends only on how many backups are listed, and ArchiveDeletion
    // decides the threshold.
    btnKasuj->setEnabled(ArchiveDeletion::canDelete(int(names.size())));
    btnOdtworz->setEnabled(!names.isEmpty());
    ListBox1->setFocus();
}

ArchiveDeletion::Outcome TFKasowanieArchiwum::deleteSelected()
{
    // The disabled state of Kasuj also blocks the double-click route, which would otherwise get
    // past canDelete.
    if (!btnKasuj->isEnabled() || !ListBox1->currentItem())
        return ArchiveDeletion::Outcome::NotAllowed;
    const ArchiveDeletion::Outcome outcome = m_deletion.remove(ListBox1->currentItem()->text());
    // The list is refilled whatever the outcome, so a deleted backup disappears and the buttons
    // follow the new count.
    listBackups();
    return outcome;
}

void TFKasowanieArchiwum::restoreSelected()
{
    if (!onRestore || !ListBox1->currentItem())
        return;
    // The callback gets the name exactly as it is shown in the list.
    if (onRestore(ListBox1->currentItem()->text())) {
        m_restored = true;
        accept();
        return;
    }
    listBackups(); // the backup of the current data made before a failed restore shows too
}

} // namespace kzp
