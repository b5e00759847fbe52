/*
 * Tests BackupRestore, RestoreSwitch and the TFOdtwarzanieKopii window on the BackupFund fixture.
 * SetUp gives the fund one member with a contribution, a loan and a repayment. A test then makes a
 * backup and changes the data. snapshot() compares chosen columns of three fund tables and the
 * company name before and after a restore. The restore runs with the fixed clock Now, so the name
 * of the safety backup it makes of the replaced data can be checked. The tests cover a full
 * restore and its reversal, refusals of backups that fail checks, a fund added after the backup, a
 * switch interrupted before or after its commit, missing rights, and the window.
 */
#include "BackupFixture.h"
#include "CopyLog.h"

#include "maintenance/TFOdtwarzanieKopii.h"
#include "maintenance/logic/ArchiveDeletion.h"
#include "maintenance/logic/BackupRestore.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"
#include "maintenance/logic/RestoreSwitch.h"
#include "store/Database.h"
#include "data/TableNames.h"
#include "store/OnlineBackup.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kzp::test {
namespace {

// The first restore's safety backup is expected under a name built from this moment,
// KZP__2004-06-30_14-05-09.
const QDateTime Now(QDate(2004, 6, 30), QTime(14, 5, 9));

class Restore : public BackupFund {
protected:
    void SetUp() override
    {
        BackupFund::SetUp();
        member = addMember("Nowak", 1);
        addContribution(member, "20", 20.0, QDate(2004, 1, 31));
        const int loan = addLoan(member, QDate(2004, 2, 1), 500.0);
        addRepayment(loan, 50.0, QDate(2004, 3, 31));
    }

    // What the clerk changes after the backup: shared data and the fund's ledger.
    void changeEverything()
    {
        addContribution(member, "20", 20.0, QDate(2004, 4, 30));
        // Deletes the repayment of 50 added in SetUp, through the table name qualified with the
        // fund's folder, so the Raty part of the snapshot changes.
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Kwota\" = 50")
                      .arg(store::Tables(m_db).qualified({fundFolder(), table::Raty})));
        // Changes the shared database as well, so a restore must bring back both the working
        // directory's data and the fund's.
        m_db.exec("UPDATE main.Parametry SET NazwaFirmy = 'Po zmianie'");
    }

    QList<QVariantList> snapshot()
    {
        QList<QVariantList> all;
        all << rows(table::Wplaty, {"Identyfikator", "Operacja", "Kwota", "DataOperacji"});
        all << rows(table::Raty, {"Identyfikator", "Kwota"});
        all << rows(table::Pozyczki, {"Identyfikator", "KwotaPozyczki"});
        // Only the first row's NazwaFirmy is read. This is the value that changeEverything alters.
        store::Statement q = m_db.prepare("SELECT NazwaFirmy FROM main.Parametry");
        q.step();
        all << QVariantList{q.text(0)};
        return all;
    }

    int member = 0;
};

TEST_F(Restore, BringsBackTheExactRowsAndKeepsABackupOfWhatItReplaced)
{
    backUp("KZP__2004-06-01");
    const QList<QVariantList> backedUp = snapshot();
    changeEverything();
    const QList<QVariantList> changed = snapshot();
    // The change must show, or the later equality with backedUp would prove nothing.
    ASSERT_NE(changed, backedUp);

    m_dialogs.answer(Dialogs::Yes);
    CopyLog log;
    const BackupRestore::Result result =
        BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-01", log, Now);

    EXPECT_TRUE(result.restored);
    EXPECT_TRUE(result.replacedAny);
    EXPECT_EQ(result.safetyBackup, QStringLiteral("KZP__2004-06-30_14-05-09"));
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_TRUE(m_dialogs.last().text.startsWith(QStringLiteral("Czy odtworzyć dane z kopii z dnia 2004-06-01 ?")));
    EXPECT_EQ(m_dialogs.last().defaultButton, Dialogs::No);
    EXPECT_EQ(snapshot(), backedUp) << "the running connection reads the restored data";
    // After the replacement, the working directory's database must carry the working-directory
    // application id, and the fund's database must pass an integrity check.
    EXPECT_EQ(store::OnlineBackup::marks(QDir(workDir()).filePath("dane.sqlite")).applicationId,
              store::Database::WorkingDirectoryMark);
    EXPECT_EQ(store::OnlineBackup::integrityCheck(QDir(fundFolder()).filePath("dane.sqlite")), "ok");

    // The data replaced can be restored in turn.
    const QStringList backups = ArchiveDeletion::backupsIn(archive());
    EXPECT_EQ(backups, (QStringList{"KZP__2004-06-30_14-05-09", "KZP__2004-06-01"}));
    m_dialogs.clear();
    m_dialogs.answer(Dialogs::Yes);
    // The time is a minute later, so this restore's own safety backup gets a name different from
    // KZP__2004-06-30_14-05-09.
    BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-30_14-05-09", log, Now.addSecs(60));
    EXPECT_EQ(snapshot(), changed);
}

TEST_F(Restore, ABackupThatCannotBeTrustedIsRefusedBeforeAnythingIsTouched)
{
    backUp("KZP__2004-06-01");
    backUp("KZP__2004-06-02");
    backUp("KZP__2004-06-03");
    backUp("KZP__2004-06-04");
    const QString damaged = QDir(archive()).filePath("KZP__2004-06-01");
    const QString foreign = QDir(archive()).filePath("KZP__2004-06-02");
    const QString unknownFund = QDir(archive()).filePath("KZP__2004-06-03");
    const QString sharedInFund = QDir(archive()).filePath("KZP__2004-06-04");
    // An empty folder beside the four real backups makes five. The count of five after each
    // refusal shows that no safety backup was made.
    QDir().mkpath(QDir(archive()).filePath("KZP__2004-05-01"));
    changeEverything();
    const QList<QVariantList> current = snapshot();

    struct Case {
        const char* name;
        QString backupName;
        std::function<void()> spoil;
        QString message; // how the refusal begins
    };
    // The cases run in order on one set of folders, and each spoils a different backup. Earlier
    // damage stays in place but never touches the backup a later case restores.
    const QList<Case> cases{
        {"empty folder", "KZP__2004-05-01", [] {}, BackupRestore::NoDatabase},
        {"damaged fund database", "KZP__2004-06-01",
         [&] {
             QFile f(QDir(damaged).filePath("Kas1/dane.sqlite"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Overwrites 4096 bytes half-way into the fund's database and leaves the start of the
             // file as it was. The expected refusal is Damaged.
             f.seek(f.size() / 2);
             f.write(QByteArray(4096, 'x'));
         },
         BackupRestore::Damaged},
        {"a fund folder its fund register does not know", "KZP__2004-06-03",
         [&] {
             // Kas7 gets a genuine fund database copied from Kas1, so the only thing wrong is that
             // the backup's fund register lacks Kas7. The message names the folder.
             QDir().mkpath(QDir(unknownFund).filePath("Kas7"));
             QFile::copy(QDir(unknownFund).filePath("Kas1/dane.sqlite"), QDir(unknownFund).filePath("Kas7/dane.sqlite"));
         },
         BackupRestore::Inconsistent.arg("Kas7")},
        {"the working directory's database in a fund folder", "KZP__2004-06-04",
         [&] {
             // The working directory's database takes the fund database's place, so the fund
             // folder holds the wrong kind of file.
             QFile::remove(QDir(sharedInFund).filePath("Kas1/dane.sqlite"));
             QFile::copy(QDir(sharedInFund).filePath("dane.sqlite"), QDir(sharedInFund).filePath("Kas1/dane.sqlite"));
         },
         BackupRestore::NotOurs},
        {"another program's database", "KZP__2004-06-02",
         [&] {
             // The working directory's database in the backup is overwritten with a copy of the
             // fund's. NotOurs is expected, as in the case before, with the roles of the two files
             // reversed.
             store::OnlineBackup::copy(QDir(foreign).filePath("Kas1/dane.sqlite"), QDir(foreign).filePath("dane.sqlite"));
         },
         BackupRestore::NotOurs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        m_dialogs.clear();
        CopyLog log;
        const BackupRestore::Result result = BackupRestore(*m_ctx, workDir(), archive()).restore(c.backupName, log, Now);
        EXPECT_FALSE(result.replacedAny);
        ASSERT_EQ(m_dialogs.shown().size(), 1) << "no question asked";
        EXPECT_TRUE(m_dialogs.last().text.startsWith(c.message)) << m_dialogs.last().text.toStdString();
        EXPECT_EQ(m_dialogs.last().icon, Dialogs::Icon::Error);
        // Each refusal leaves the live data exactly as changeEverything left it.
        EXPECT_EQ(snapshot(), current);
        EXPECT_EQ(ArchiveDeletion::backupsIn(archive()).size(), 5) << "no backup of the current data made";
    }
}

TEST_F(Restore, AFundAddedAfterTheBackupLivesOnOnlyInTheSafetyCopy)
{
    backUp("KZP__2004-06-01");
    const QList<QVariantList> backedUp = snapshot();
    // A fund made after the backup: its folder would otherwise be opened with the backup's register,
    // where its number may belong to nobody or, later, to another fund.
    const QString added = QDir(workDir()).filePath("Kas2");
    ASSERT_TRUE(QDir().mkpath(added));
    // schemaFor gives the schema the open connection uses for that folder. The new table therefore
    // lands in Kas2's own database file, which the safety backup later holds.
    m_db.exec(QStringLiteral("CREATE TABLE %1.nowa (a)").arg(m_db.schemaFor(added)));
    m_db.exec(QStringLiteral("INSERT INTO %1.nowa VALUES ('dane kasy 2')").arg(m_db.schemaFor(added)));

    m_dialogs.answer(Dialogs::Yes);
    CopyLog log;
    const BackupRestore::Result result = BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-01", log, Now);
    ASSERT_TRUE(result.restored) << m_dialogs.texts().join('\n').toStdString();
    // The first dialog, the question, must warn that the payroll files are not part of the backup.
    EXPECT_TRUE(m_dialogs.shown().first().text.contains(
        QStringLiteral("Pliki systemu płacowego (BAZA.DBF, listy płac) nie są częścią kopii")));
    EXPECT_FALSE(QFileInfo::exists(added)) << "the later fund is gone from the working directory";
    // The safety backup keeps Kas2 with its row, so the later fund's data can still be reached
    // after it leaves the working directory.
    const QString kept = QDir(archive()).filePath(result.safetyBackup + "/Kas2/dane.sqlite");
    EXPECT_EQ(store::OnlineBackup::readRows(kept, "SELECT a FROM nowa"), (QList<QVariantList>{{"dane kasy 2"}}));
    EXPECT_EQ(snapshot(), backedUp);
    // No SQLite side files starting with dane.sqlite- and no hidden staging entries may remain in
    // the working directory after the restore.
    for (const QString& name : QDir(workDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        EXPECT_FALSE(name.startsWith("dane.sqlite-") || name.startsWith('.')) << name.toStdString() << " left behind";
    }
}

TEST_F(Restore, ARestoreLeftHalfWayIsUndoneOrFinishedAtTheNextStart)
{
    backUp("KZP__2004-06-01");
    const QList<QVariantList> backedUp = snapshot();
    changeEverything();
    const QList<QVariantList> changed = snapshot();
    const QString backupFolder = QDir(archive()).filePath("KZP__2004-06-01");

    struct Case {
        const char* name;
        bool committed;
        QString message;
        bool restored;
    };
    const Case cases[] = {
        {"staged, not decided", false, RestoreSwitch::Undone.arg("KZP__2004-06-01"), false},
        {"decided, not carried out", true, RestoreSwitch::Finished.arg("KZP__2004-06-01"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreSwitch restoring(workDir());
        // The plan lists an empty name and Kas1 as the folders to switch, matching the shared and
        // fund data that snapshot() checks.
        RestoreSwitch::Plan plan{"KZP__2004-06-01", {QString(), "Kas1"}, {}, false};
        CopyLog log;
        // stage and commit report success with an empty string. Any other text is an error
        // message.
        ASSERT_EQ(restoring.stage(backupFolder, plan, log), QString());
        // One case stops before the commit and one after it. finishPending must undo the first and
        // carry out the second.
        if (c.committed) {
            ASSERT_EQ(restoring.commit(plan), QString());
        }
        EXPECT_EQ(snapshot(), changed) << "nothing live changes before the switch";

        m_dialogs.clear();
        // It returns true when it undid the switch, when it finished it, and when nothing was
        // pending.
        EXPECT_TRUE(RestoreSwitch::finishPending(workDir(), m_dialogs));
        EXPECT_EQ(m_dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(snapshot(), c.restored ? backedUp : changed);
        EXPECT_FALSE(restoring.pending(plan));
        // Either way, the staged file in the fund folder must be gone.
        EXPECT_FALSE(QFileInfo::exists(QDir(fundFolder()).filePath(RestoreSwitch::StagedFile)));

        m_dialogs.clear();
        EXPECT_TRUE(RestoreSwitch::finishPending(workDir(), m_dialogs)) << "nothing left to do";
        EXPECT_TRUE(m_dialogs.shown().isEmpty());
    }
}

TEST_F(Restore, DecliningOrLackingTheRightChangesNothing)
{
    backUp("KZP__2004-06-01");
    changeEverything();
    const QList<QVariantList> current = snapshot();
    CopyLog log;

    m_dialogs.answer(Dialogs::No);
    EXPECT_FALSE(BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-01", log, Now).replacedAny);
    EXPECT_EQ(m_dialogs.last().text, BackupRestore::Declined);

    // Rights are switched off one at a time on the session the restore reads. Each missing right
    // is refused with its own message and no answer queued.
    m_session.currentUser.rights[RightAdministrator] = false;
    m_dialogs.clear();
    EXPECT_FALSE(BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-01", log, Now).replacedAny);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień administratora !!!")});
    EXPECT_EQ(snapshot(), current);

    m_session.currentUser.rights[RightAdministrator] = true;
    m_session.currentUser.rights[RightUpdate] = false;
    m_dialogs.clear();
    EXPECT_FALSE(BackupRestore(*m_ctx, workDir(), archive()).restore("KZP__2004-06-01", log, Now).replacedAny);
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Nie masz uprawnień do aktualizacji !!!")});
    EXPECT_EQ(snapshot(), current);
    // Only the original backup is left, so none of the three calls made a safety backup.
    EXPECT_EQ(ArchiveDeletion::backupsIn(archive()), QStringList{"KZP__2004-06-01"});
}

TEST_F(Restore, WindowShowsTheDateFundsAndSizesAndRestores)
{
    backUp("KZP__2004-05-31");
    backUp("KZP__2004-06-01");
    const QList<QVariantList> backedUp = snapshot();
    changeEverything();

    TFOdtwarzanieKopii w(*m_ctx, workDir(), archive());
    // choose() is called before show(), and the current item must then be the older backup named
    // here.
    w.choose("KZP__2004-05-31");
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Odtwarzanie kopii"));
    ASSERT_EQ(w.lstKopie->count(), 2);
    EXPECT_EQ(w.lstKopie->currentItem()->text(), QStringLiteral("KZP__2004-05-31"));
    EXPECT_TRUE(w.lblOpis->text().contains(QStringLiteral("Kopia z dnia: 2004-05-31")));
    // The description lists each fund folder with its name and a size in kB.
    EXPECT_TRUE(w.lblOpis->text().contains(QStringLiteral("Kas1  KZP przy ZM Beskid  –  ")));
    EXPECT_TRUE(w.lblOpis->text().contains(QStringLiteral(" kB")));
    EXPECT_TRUE(w.btnOdtworz->isEnabled());

    m_dialogs.answer(Dialogs::Yes);
    w.btnOdtworz->click();
    // After a successful restore, the window reports restored() and hides itself.
    EXPECT_TRUE(w.restored());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(snapshot(), backedUp);
}

} // namespace
} // namespace kzp::test
