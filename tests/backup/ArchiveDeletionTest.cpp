/*
 * Tests ArchiveDeletion and its window TFKasowanieArchiwum against real folders in a temporary
 * directory. ScriptedDialogs stands in for every message box: answers are queued before a call,
 * and each dialog shown is recorded for the assertions. The Archive fixture builds backup folders
 * named in the KZP__ pattern. Each test checks which folders list() reports, what remove() returns
 * and leaves on disk, and which dialogs appeared in what order. Across the tests, the last
 * remaining backup cannot be deleted, and nothing reached only through a link is touched.
 */
#include "support/ScriptedDialogs.h"

#include "maintenance/TFKasowanieArchiwum.h"
#include "maintenance/logic/ArchiveDeletion.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {
namespace {

class Archive : public ::testing::Test {
protected:
    // Stops the test at once if the temporary folder could not be made, because every helper
    // builds its paths under it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A backup with the shared database and one fund folder, three levels deep.
    void makeBackup(const QString& name)
    {
        write(name + "/dane.sqlite");
        write(name + "/Kas1/dane.sqlite");
        write(name + "/Kas1/wydruki/2003/Z1.QRP");
        // Kas2/pusty holds no file, so every backup also has an empty folder, and deletion has to
        // remove it too.
        QDir().mkpath(path(name + "/Kas2/pusty"));
    }
    void write(const QString& relative)
    {
        // Creates the parent folders first, because QFile::open does not create missing
        // directories and a nested path like Kas1/wydruki/2003/Z1.QRP would fail to open.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        // A failed ASSERT here returns only from this helper, so the calling test carries on and
        // its later checks fail instead.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    QTemporaryDir dir;
    // Shared by every ArchiveDeletion a test builds, so queued answers and the record of shown
    // dialogs carry across calls until clear().
    ScriptedDialogs dialogs;
};

TEST_F(Archive, ListsOnlyBackupFoldersNewestFirst)
{
    // The names are given out of order, and one has a time suffix. The expected order is the names
    // sorted in descending order, where KZP__2004-01-15_10-20-30 comes before KZP__2004-01-15
    // because it has the shorter name as its prefix.
    makeBackup("KZP__2003-11-30");
    makeBackup("KZP__2004-01-15");
    makeBackup("KZP__2003-12-01");
    makeBackup("KZP__2004-01-15_10-20-30");
    // A folder with another name, a folder that only contains the pattern, and a plain file with a
    // backup's name must all be left out.
    QDir().mkpath(path("inne"));
    QDir().mkpath(path("kopie_KZP__2004-02-01"));
    write("KZP__2004-03-01"); // a file, not a backup
    EXPECT_EQ(ArchiveDeletion(dialogs, dir.path()).list(),
              (QStringList{"KZP__2004-01-15_10-20-30", "KZP__2004-01-15", "KZP__2003-12-01", "KZP__2003-11-30"}));
    // A missing archive folder gives an empty list rather than an error.
    EXPECT_TRUE(ArchiveDeletion(dialogs, path("nie_ma")).list().isEmpty());
}

TEST_F(Archive, ABackupIsDeletedWholeWhileAnotherRemains)
{
    // backups is how many folders exist, outcome is what removing the oldest one must return, and
    // left is how many folders list() reports afterwards.
    struct Case {
        int backups;
        ArchiveDeletion::Outcome outcome;
        int left;
    };
    // With a single backup, removal is refused before any question is asked. With two or three
    // backups, one folder goes and the rest stay.
    const Case cases[] = {
        {1, ArchiveDeletion::Outcome::NotAllowed, 1},
        {2, ArchiveDeletion::Outcome::Deleted, 1},
        {3, ArchiveDeletion::Outcome::Deleted, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backups);
        QTemporaryDir archive;
        const QStringList names{"KZP__2004-01-01", "KZP__2004-02-01", "KZP__2004-03-01"};
        for (int i = 0; i < c.backups; ++i) {
            const QString base = QDir(archive.path()).filePath(names[i]);
            QDir().mkpath(base + "/Kas1/wydruki/2003");
            QFile f(base + "/Kas1/wydruki/2003/Z1.QRP");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        dialogs.clear();
        // A Yes is queued only when a question is expected. pendingAnswers() being zero at the end
        // then shows that the question was asked exactly in those cases, because an unasked
        // question would leave the Yes pending.
        if (c.outcome != ArchiveDeletion::Outcome::NotAllowed)
            dialogs.answer(Dialogs::Yes);
        ArchiveDeletion deletion(dialogs, archive.path());
        EXPECT_EQ(deletion.remove("KZP__2004-01-01"), c.outcome);
        EXPECT_EQ(deletion.list().size(), c.left);
        // folderOf still gives the path after deletion. The folder must exist afterwards only in
        // the one-backup case.
        EXPECT_EQ(QFileInfo::exists(deletion.folderOf("KZP__2004-01-01")), c.backups == 1);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        if (c.outcome == ArchiveDeletion::Outcome::Deleted) {
            ASSERT_EQ(dialogs.shown().size(), 2) << "the question, then what was deleted";
            EXPECT_EQ(dialogs.shown()[0].text, ArchiveDeletion::Question);
            EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("K A S O W A N I E"));
            EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Question);
            // The closing message names the backup and its folder with the platform's separators,
            // so the expected text is built the same way.
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Skasowano kopię KZP__2004-01-01:\n")
                                               + QDir::toNativeSeparators(deletion.folderOf("KZP__2004-01-01")));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
    }
}

TEST_F(Archive, DecliningLeavesEverything)
{
    makeBackup("KZP__2004-01-01");
    makeBackup("KZP__2004-02-01");
    // Only No is queued. The deepest file must remain, and the last dialog must be an error-styled
    // notice.
    dialogs.answer(Dialogs::No);
    EXPECT_EQ(ArchiveDeletion(dialogs, dir.path()).remove("KZP__2004-01-01"), ArchiveDeletion::Outcome::Declined);
    EXPECT_TRUE(QFileInfo::exists(path("KZP__2004-01-01/Kas1/wydruki/2003/Z1.QRP")));
    EXPECT_EQ(dialogs.last().text, QStringLiteral(" Zrezygnowano z kasowania "));
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
}

TEST_F(Archive, AReadOnlyFileStaysAndTheMessageNamesIt)
{
    makeBackup("KZP__2004-01-01");
    makeBackup("KZP__2004-02-01");
    const QString kept = path("KZP__2004-01-01/Kas1/wydruki/2003/Z1.QRP");
    // Only this one file is made read-only. remove() must still report Failed, name both the
    // backup folder and this file, and delete everything else it could.
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    dialogs.answer(Dialogs::Yes);
    EXPECT_EQ(ArchiveDeletion(dialogs, dir.path()).remove("KZP__2004-01-01"), ArchiveDeletion::Outcome::Failed);

    // The failure message has its own caption, different from the question's.
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("K A S O W A N I E     A R C H I W U M"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Nie powiodło się skasowanie katalogu  ")
                                               + QDir::toNativeSeparators(path("KZP__2004-01-01"))));
    EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(kept)));
    EXPECT_TRUE(QFileInfo::exists(kept));
    // Everything else of the backup is gone; the other backup is whole.
    EXPECT_FALSE(QFileInfo::exists(path("KZP__2004-01-01/dane.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(path("KZP__2004-01-01/Kas2")));
    EXPECT_TRUE(QFileInfo::exists(path("KZP__2004-02-01/Kas1/wydruki/2003/Z1.QRP")));
}

TEST_F(Archive, ALinkNamedLikeABackupIsNeitherListedNorFollowed)
{
    makeBackup("KZP__2004-01-01");
    makeBackup("KZP__2004-02-01");
    // Somebody's own folder, reached through a link that looks like the newest backup.
    QTemporaryDir elsewhere;
    const QString precious = QDir(elsewhere.path()).filePath("dane.sqlite");
    {
        QFile f(precious);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cenne");
    }
    // The link sits in the archive under a name that would sort as the newest backup, and it
    // points at a folder outside the archive.
    ASSERT_TRUE(QFile::link(elsewhere.path(), path("KZP__2004-03-01")));

    ArchiveDeletion deletion(dialogs, dir.path());
    // The link is left out of the list although its name matches the pattern.
    EXPECT_EQ(deletion.list(), (QStringList{"KZP__2004-02-01", "KZP__2004-01-01"}));
    // Asked to remove the link anyway, remove() refuses with NotAllowed before any question is
    // asked. The only dialog is the NotABackup error, and both the outside file and the link
    // itself remain.
    EXPECT_EQ(deletion.remove("KZP__2004-03-01"), ArchiveDeletion::Outcome::NotAllowed);
    EXPECT_EQ(dialogs.texts(), QStringList{ArchiveDeletion::NotABackup + QDir::toNativeSeparators(path("KZP__2004-03-01"))});
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(QFileInfo::exists(precious));
    EXPECT_TRUE(QFileInfo(path("KZP__2004-03-01")).isSymLink());

    // A link inside a real backup goes as a link; what it points to stays.
    ASSERT_TRUE(QFile::link(elsewhere.path(), path("KZP__2004-01-01/Kas1/dowiazanie")));
    // The record is cleared so the earlier error does not count. The same ArchiveDeletion is
    // reused, so the refused call must have left it usable.
    dialogs.clear();
    dialogs.answer(Dialogs::Yes);
    EXPECT_EQ(deletion.remove("KZP__2004-01-01"), ArchiveDeletion::Outcome::Deleted);
    EXPECT_FALSE(QFileInfo::exists(path("KZP__2004-01-01")));
    EXPECT_TRUE(QFileInfo::exists(precious));
}

TEST_F(Archive, WindowDeletesTheChosenBackupAndDisablesKasujAtTheLastOne)
{
    makeBackup("KZP__2004-01-01");
    makeBackup("KZP__2004-02-01");
    TFKasowanieArchiwum w(dialogs, dir.path());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasowanie Archiwum"));
    ASSERT_EQ(w.ListBox1->count(), 2);
    EXPECT_EQ(w.ListBox1->currentItem()->text(), QStringLiteral("KZP__2004-02-01")) << "the newest chosen";
    EXPECT_TRUE(w.btnKasuj->isEnabled());
    // Row 1 is the older backup. Deleting it leaves only one backup, so Kasuj has to turn off.
    w.ListBox1->setCurrentRow(1);
    dialogs.answer(Dialogs::Yes);
    w.btnKasuj->click();
    ASSERT_EQ(w.ListBox1->count(), 1);
    EXPECT_EQ(w.ListBox1->item(0)->text(), QStringLiteral("KZP__2004-02-01"));
    EXPECT_FALSE(w.btnKasuj->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("KZP__2004-01-01")));
    // A double click on the last one does nothing.
    Q_EMIT w.ListBox1->itemDoubleClicked(w.ListBox1->item(0));
    EXPECT_EQ(dialogs.shown().size(), 2) << "the question and what was deleted, nothing more";
    // btnOdtworz stays enabled, so only deletion depends on there being more than one backup.
    EXPECT_TRUE(w.btnOdtworz->isEnabled());
}

} // namespace
} // namespace kzp::test
