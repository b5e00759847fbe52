/*
 * Drives the maintenance commands through the main window TFGlowny, wired by
 * wireMaintenanceCommands on a BackupFund fixture. Each test checks what a command leaves on disk,
 * in the database and in the scripted dialogs. Callbacks for the modal windows a command opens are
 * registered with whenModal before runCommand, so they are in place when the window comes up; they
 * read its widgets and close it. Copy tests poll with a QTimer until the copier has finished
 * before reading its log. The rights tests switch single entries of the current user's rights and
 * expect only a refusal dialog.
 */
#include "BackupFixture.h"
#include "support/ModalWindows.h"

#include "app/TFGlowny.h"
#include "maintenance/TFKasowanieArchiwum.h"
#include "maintenance/TFKasowanieDanych.h"
#include "maintenance/TFKopiowaniePlikow.h"
#include "maintenance/logic/ArchiveDeletion.h"
#include "maintenance/logic/DataCopy.h"
#include "data/Session.h"
#include "data/TableNames.h"
#include "wiring/MaintenanceCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace kzp::test {
namespace {

class MaintenanceCommands : public BackupFund {
protected:
    void SetUp() override
    {
        BackupFund::SetUp();
        // Built after the fixture's SetUp, because the window takes the fixture's context.
        m_window = std::make_unique<TFGlowny>(*m_ctx);
        wireMaintenanceCommands(*m_window, *m_ctx);
    }
    void TearDown() override
    {
        // Pending modal waits are cancelled first, then the window is destroyed, before the
        // fixture tears down what SetUp built.
        cancelModalWaits();
        m_window.reset();
        BackupFund::TearDown();
    }

    // Runs f on the next modal window of that class, once it is up.
    template <typename Window>
    static void whenModal(std::function<void(Window*)> f)
    {
        whenModalOf<Window>(std::move(f));
    }

    std::unique_ptr<TFGlowny> m_window;
};

TEST_F(MaintenanceCommands, KopiowanieDanychCopiesTheWorkingDirectoryIntoTheDaysFolder)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2004, 1, 31));
    QStringList log;
    // The callback runs when the window appears, possibly before the copy is done. A 5 ms timer
    // therefore polls until copying has stopped and the memo has text.
    whenModal<TFKopiowaniePlikow>([&](TFKopiowaniePlikow* w) {
        // Parented to the window, so the timer goes away with it.
        auto* wait = new QTimer(w);
        wait->setInterval(5);
        QObject::connect(wait, &QTimer::timeout, w, [&, w, wait] {
            if (w->isCopying() || w->Memo1->toPlainText().isEmpty())
                return;
            wait->stop();
            log = w->Memo1->toPlainText().split('\n');
            // The folder bar is full once copying ends.
            EXPECT_EQ(w->GKatalogi->value(), w->GKatalogi->maximum());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Kopiowanie do folderu: ")
                                            + QDir(archive()).filePath(DataCopy::folderName(QDate::currentDate())));
            w->btnZamknij->click();
        });
        wait->start();
    });
    // Yes to the copy question; no other dialog is expected.
    m_dialogs.answer(Dialogs::Yes);
    m_window->runCommand(Command::KopiowanieDanych);

    const QString backup = QDir(archive()).filePath(DataCopy::folderName(QDate::currentDate()));
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Czy chcesz zrobić kopię ?")});
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("Początek kopiowania."));
    EXPECT_EQ(log.last(), QStringLiteral("Koniec kopiowania"));
    // Checked where it was built, before it got the day's name.
    EXPECT_TRUE(log.filter(QStringLiteral("/Kas1/dane.sqlite - poprawna")).size() == 1) << log.join('\n').toStdString();
    // Only the day's folder is listed as a backup.
    EXPECT_EQ(ArchiveDeletion::backupsIn(archive()), QStringList{DataCopy::folderName(QDate::currentDate())});
    EXPECT_TRUE(QFileInfo::exists(QDir(backup).filePath("dane.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(QDir(backup).filePath("kzp.lock")));
}

TEST_F(MaintenanceCommands, AFailedCopySaysSoAndLeavesTheDaysEarlierBackupAsItWas)
{
    addMember("Nowak", 1);
    const QString day = DataCopy::folderName(QDate::currentDate());
    // Two good backups exist before the attempt, one under today's name, which the failed copy
    // must leave alone.
    backUp(day);
    backUp("KZP__2004-05-31");
    const QString earlier = QDir(archive()).filePath(day);
    // Recorded to show that the earlier fund database keeps its size.
    const qint64 earlierSize = QFileInfo(QDir(earlier).filePath("Kas1/dane.sqlite")).size();
    // A fund whose database cannot be read: its copy fails.
    QDir().mkpath(QDir(workDir()).filePath("Kas9"));
    QFile damaged(QDir(workDir()).filePath("Kas9/dane.sqlite"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' under a database's name, so the copy of Kas9 fails.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    // Added after the backups, so the working data differs from them.
    addMember("Kowalski", 2);

    whenModal<TFKopiowaniePlikow>([](TFKopiowaniePlikow* w) {
        auto* wait = new QTimer(w);
        wait->setInterval(5);
        QObject::connect(wait, &QTimer::timeout, w, [w, wait] {
            // Waits until copying is over and Zamknij is enabled again.
            if (w->isCopying() || !w->btnZamknij->isEnabled())
                return;
            wait->stop();
            EXPECT_FALSE(w->completed());
            w->btnZamknij->click();
        });
        wait->start();
    });
    m_dialogs.answer(Dialogs::Yes);
    m_window->runCommand(Command::KopiowanieDanych);

    // The question and the failure message.
    ASSERT_EQ(m_dialogs.texts().size(), 2);
    EXPECT_TRUE(m_dialogs.last().text.startsWith(QStringLiteral("Kopia danych nie została wykonana !!!")));
    EXPECT_TRUE(m_dialogs.last().text.endsWith(QStringLiteral("Wcześniejsze kopie pozostały bez zmian.")));
    EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
    // backupsIn lists the newest first, unlike the name-sorted entryList below.
    EXPECT_EQ(ArchiveDeletion::backupsIn(archive()), (QStringList{day, "KZP__2004-05-31"}));
    EXPECT_FALSE(QFileInfo::exists(QDir(earlier).filePath("Kas9")));
    EXPECT_EQ(QFileInfo(QDir(earlier).filePath("Kas1/dane.sqlite")).size(), earlierSize);
    // Raw entries, hidden ones included, so a leftover that backupsIn would not list is caught
    // too.
    EXPECT_EQ(QDir(archive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"KZP__2004-05-31", day}))
        << "nothing of the failed copy is left";
}

TEST_F(MaintenanceCommands, UsunDaneNeedsTheRightToUpdate)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2002, 1, 31));
    // Only the update right is withdrawn; the refusal is the only dialog, and the contribution
    // stays.
    m_session.currentUser.rights[RightUpdate] = false;
    m_window->runCommand(Command::UsunDane);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień do aktualizacji !!!")});
    EXPECT_EQ(count(table::Wplaty), 1);
}

TEST_F(MaintenanceCommands, KasowanieArchiwumIsForTheAdministratorOnly)
{
    for (const char* day : {"KZP__2004-05-31", "KZP__2004-06-01"})
        QDir().mkpath(QDir(archive()).filePath(day));
    m_session.currentUser.rights[RightAdministrator] = false;
    m_window->runCommand(Command::KasowanieArchiwum);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień administratora !!!")});

    // With the right restored the window opens, lists the backups newest first, and closes without
    // any dialog.
    m_session.currentUser.rights[RightAdministrator] = true;
    m_dialogs.clear();
    QStringList listed;
    whenModal<TFKasowanieArchiwum>([&](TFKasowanieArchiwum* w) {
        for (int i = 0; i < w->ListBox1->count(); ++i)
            listed << w->ListBox1->item(i)->text();
        w->btnZakoncz->click();
    });
    m_window->runCommand(Command::KasowanieArchiwum);
    EXPECT_EQ(listed, (QStringList{"KZP__2004-06-01", "KZP__2004-05-31"}));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(MaintenanceCommands, UsunDaneOpensTheSelectedFundAndPurgesIt)
{
    const int member = addMember("Nowak", 1);
    addContribution(member, "20", 20.0, QDate(2002, 1, 31));
    addContribution(member, "20", 20.0, QDate(2004, 1, 31));
    whenModal<TFKasowanieDanych>([&](TFKasowanieDanych* w) {
        // The purge flag is set while the window is open and cleared once the command returns.
        EXPECT_TRUE(m_ctx->batch.dataPurge);
        // With year 2003, the 2002 contribution gives way to a row dated 2003-12-31 with status A,
        // while the 2004 one stays with status P.
        w->SpinEditRok->setValue(2003);
        w->btnKasuj->click();
    });
    m_window->runCommand(Command::UsunDane);
    EXPECT_EQ(rows(table::Wplaty, {"Kwota", "DataOperacji", "Status"}),
              (QList<QVariantList>{{20.0, "2004-01-31", "P"}, {20.0, "2003-12-31", "A"}}));
    EXPECT_FALSE(m_ctx->batch.dataPurge);
}

} // namespace
} // namespace kzp::test
