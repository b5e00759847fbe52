// A backup or a restore cut short by a kill or a full disk at every write, sync, rename and removal
// it makes: the earlier backups stay whole, nothing incomplete is listed, and after the next start
// the working directory holds either its old data or the backup's, whole.
#include "backup/BackupFixture.h"
#include "backup/faults/FaultInjection.h"

#include "data/TableNames.h"
#include "maintenance/logic/ArchiveDeletion.h"
#include "maintenance/logic/RestoreSwitch.h"
#include "store/OnlineBackup.h"
#include "store/Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace kzp::test {
namespace {

// One backup name for the day and one older, both with the backup prefix.
const QString Day = QStringLiteral("KZP__2004-06-30");
const QString Older = QStringLiteral("KZP__2004-06-01");

QString at(const QString& folder, const QString& relative)
{
    return QDir(folder).filePath(relative);
}

// What a working directory or a backup holds, read without writing anything. Empty when a database
// is missing, damaged or not of its kind.
struct Contents {
    QString company;
    // The defaults mark an unreadable folder: an empty company and -1 members, so a default
    // Contents differs from any readable one.
    qint64 members = -1;
    bool secondFund = false;
    // Compares all three fields, so data mixed from two states differs from both.
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(const QString& folder)
{
    const QString shared = at(folder, "dane.sqlite");
    const QString fund = at(folder, "Kas1/dane.sqlite");
    // Both databases must pass the integrity check and carry their own application id (working
    // directory or fund) before anything is read.
    if (store::OnlineBackup::integrityCheck(shared) != "ok" || store::OnlineBackup::integrityCheck(fund) != "ok")
        return {};
    if (store::OnlineBackup::marks(shared).applicationId != store::Database::WorkingDirectoryMark
        || store::OnlineBackup::marks(fund).applicationId != store::Database::FolderMark)
        return {};
    Contents c;
    c.company = store::OnlineBackup::readRows(shared, "SELECT NazwaFirmy FROM Parametry").value(0).value(0).toString();
    c.members = store::OnlineBackup::readRows(fund, "SELECT count(*) FROM " + table::Czlonkowie).value(0).value(0).toLongLong();
    // Tells the working data with Kas2 from a backup taken before Kas2 existed.
    c.secondFund = QFileInfo::exists(at(folder, "Kas2/dane.sqlite"));
    return c;
}

class Faults : public BackupFund {
protected:
    void SetUp() override
    {
        BackupFund::SetUp();
        ASSERT_TRUE(m_scratch.isValid());
        addMember("Nowak", 1);
    }

    // The clerk's work after the backup: a member, the company's name and a new fund.
    void changeAfterBackup()
    {
        addMember("Kowalski", 2);
        m_db.exec("UPDATE main.Parametry SET NazwaFirmy = 'Po zmianie'");
        ASSERT_TRUE(QDir().mkpath(at(workDir(), "Kas2")));
        const QString schema = m_db.schemaFor(at(workDir(), "Kas2"));
        // Creating a table in Kas2's schema is what gives Kas2 the database file that contentsOf
        // looks for.
        m_db.exec(QStringLiteral("CREATE TABLE %1.nowa (a)").arg(schema));
    }

    QString scratch(const QString& name) const { return at(m_scratch.path(), name); }

    // Runs the child once per operation it makes, in both fault modes, each run on fresh copies of
    // the pristine folders; `check` judges what each run left. Prints how many points were covered.
    void everyFault(const char* what, const QStringList& pristine, const QString& command, const QString& backup,
                    const std::function<void(const FaultRun&, const QString& mode)>& check)
    {
        // Each pristine folder is kept as name-0 and copied over name before every run, so each
        // fault starts from the same state.
        const auto fresh = [&] {
            for (const QString& name : pristine) {
                QDir(scratch(name)).removeRecursively();
                copyTree(scratch(name + "-0"), scratch(name));
            }
        };
        const QStringList args{command, scratch("wd"), scratch("ar"), backup};
        fresh();
        // Fault number 0 injects nothing. The child's count of operations then sets how many
        // points to try.
        const FaultRun counting = runFaultChild(args, m_scratch.path(), 0, "kill");
        ASSERT_EQ(counting.exitCode, 0) << "the work without a fault";
        ASSERT_GT(counting.operations, 5);
        int covered = 0;
        for (const QString& mode : {QStringLiteral("kill"), QStringLiteral("full")}) {
            // Each operation from 1 to that count is hit once per mode: kill stops the child
            // there, and full makes that operation fail.
            for (long n = 1; n <= counting.operations; ++n) {
                fresh();
                const FaultRun run = runFaultChild(args, m_scratch.path(), n, mode);
                SCOPED_TRACE(QStringLiteral("%1 at %2: %3").arg(mode).arg(n).arg(run.hit).toStdString());
                ASSERT_TRUE(run.killed || run.exitCode >= 0) << "the child hung";
                if (!run.hit.isEmpty())
                    ++covered;
                check(run, mode);
                // A fatal failure inside check only leaves the lambda, so it is checked here to
                // stop the loop.
                if (HasFatalFailure())
                    return;
            }
        }
        std::printf("[ faults   ] %s: %ld operations, %d injection points covered (kill and full disk)\n", what,
                    counting.operations, covered);
        // Counted over both modes, covered can reach twice the number of operations.
        EXPECT_GE(covered, int(counting.operations)) << "every operation had its fault in at least one mode";
    }

    QTemporaryDir m_scratch;
};

TEST_F(Faults, ABackupCutShortAnywhereLeavesTheEarlierBackupsWholeAndListsNothingIncomplete)
{
    backUp(Older);
    backUp(Day); // the day's first backup
    const Contents first = contentsOf(at(archive(), Day));
    changeAfterBackup();
    copyTree(workDir(), scratch("wd"));
    const Contents current = contentsOf(scratch("wd"));
    // The working data must differ from the day's first backup, so a replaced backup can be told
    // apart.
    ASSERT_NE(current, first);
    ASSERT_NE(current, Contents{});

    struct Case {
        const char* name;
        bool dayBackupBefore;
    };
    // Two starting archives: one without the day's folder, and one with the day's first backup.
    for (const Case& c : {Case{"the first backup of the day", false}, Case{"a second backup of the day", true}}) {
        SCOPED_TRACE(c.name);
        QDir(scratch("ar-0")).removeRecursively();
        copyTree(archive(), scratch("ar-0"));
        if (!c.dayBackupBefore)
            QDir(scratch("ar-0/" + Day)).removeRecursively();
        // Hashes of the archive before any run, compared after each run.
        const auto olderHashes = treeHashes(scratch("ar-0/" + Older));
        const auto dayHashes = treeHashes(scratch("ar-0/" + Day));

        everyFault(c.name, {"ar"}, "backup", Day, [&](const FaultRun& run, const QString& mode) {
            EXPECT_EQ(treeHashes(scratch("ar/" + Older)), olderHashes) << "an earlier backup changed";
            const QStringList listed = ArchiveDeletion::backupsIn(scratch("ar"));
            if (c.dayBackupBefore) {
                ASSERT_EQ(listed, (QStringList{Day, Older})) << "the day's earlier backup went missing";
            }
            // The day's backup counts as replaced when it is listed and, if one existed before,
            // its hashes changed; a replaced backup must hold the current data whole.
            const bool replaced = listed.contains(Day) && (!c.dayBackupBefore || treeHashes(scratch("ar/" + Day)) != dayHashes);
            if (replaced) {
                EXPECT_EQ(contentsOf(scratch("ar/" + Day)), current) << "an incomplete backup is listed";
            }
            if (run.exitCode == 0) {
                EXPECT_TRUE(replaced) << "success reported without the backup";
            }
            if (mode == "full" && run.exitCode != 0) {
                EXPECT_EQ(run.exitCode, 10) << "a failed backup says so";
            }
        });
    }
}

TEST_F(Faults, ARestoreCutShortAnywhereLeavesTheOldOrTheRestoredDataWholeAfterTheNextStart)
{
    backUp(Older);
    const Contents backedUp = contentsOf(at(archive(), Older));
    changeAfterBackup();
    copyTree(workDir(), scratch("wd-0"));
    copyTree(archive(), scratch("ar-0"));
    const Contents old = contentsOf(scratch("wd-0"));
    ASSERT_NE(old, Contents{});
    // The old data has Kas2 and the backup does not, so a half-done restore would match neither.
    ASSERT_TRUE(old.secondFund);
    ASSERT_NE(old, backedUp);

    // Both folders are reset for each run, since a cut run may leave changes in either.
    everyFault("restore", {"wd", "ar"}, "restore", Older, [&](const FaultRun& run, const QString& mode) {
        ScriptedDialogs start;
        // finishPending stands in for the next program start, which must leave either the old data
        // or the restored data.
        EXPECT_TRUE(RestoreSwitch::finishPending(scratch("wd"), start)) << start.texts().join('\n').toStdString();
        const Contents now = contentsOf(scratch("wd"));
        EXPECT_TRUE(now == old || now == backedUp) << "mixed or damaged data after the next start";
        if (run.exitCode == 0) {
            EXPECT_EQ(now, backedUp) << "success reported without the restored data";
        }
        if (mode == "full" && run.exitCode != 0) {
            EXPECT_TRUE(run.exitCode == 10 || run.exitCode == 12) << "a failed restore says so: " << run.exitCode;
        }
        // After that start, neither the plan file nor the staged file remains.
        EXPECT_FALSE(QFileInfo::exists(scratch("wd/" + RestoreSwitch::PlanFile)));
        EXPECT_FALSE(QFileInfo::exists(scratch("wd/" + RestoreSwitch::StagedFile)));
        // Each backup still listed must read whole.
        for (const QString& name : ArchiveDeletion::backupsIn(scratch("ar"))) {
            EXPECT_NE(contentsOf(scratch("ar/" + name)), Contents{}) << name.toStdString() << " is listed incomplete";
        }
    });
}

} // namespace
} // namespace kzp::test
