/*
 * Exercises FileCopier, which copies a source folder into a dated backup folder, on small trees
 * built in temporary folders by the helpers here. Each test fills a source QTemporaryDir and runs
 * FileCopier::run with parameters from DataCopy::parameters, with asking turned off, and with a
 * CopyLog. It then compares the backup's tree, the file contents, the Result counters and the
 * lines and labels the log received. confirm is tested on its own, with ScriptedDialogs answering
 * the question. Two tests run a live SQLite writer beside the copy, one in this process in the
 * middle of a transaction and one in a forked child, to check that databases arrive as whole
 * committed states.
 */
#include "CopyLog.h"
#include "support/ScriptedDialogs.h"

#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"
#include "store/OnlineBackup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {
namespace {

// Creates the parent folders first, so callers can name files deep in trees that do not exist yet.
// A failed ASSERT here only returns from this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Gives an empty array when the file cannot be opened, so a missing file differs from any
// non-empty expected content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every path below the folder, relative, folders with a trailing slash.
QStringList tree(const QString& folder)
{
    QStringList result;
    const QDir root(folder);
    // std::function lets the lambda call itself. Each folder's entries follow right after the
    // folder's own entry, which gives a depth-first order.
    std::function<void(const QString&)> walk = [&](const QString& path) {
        // Hidden is included so that a copied dot-folder such as .git would show up. Name sorting
        // makes the order repeatable for comparison with a literal list.
        for (const QFileInfo& e : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                           QDir::Name)) {
            // Paths are relative to the starting folder, so they do not depend on where the
            // temporary folder was made.
            const QString relative = root.relativeFilePath(e.absoluteFilePath());
            if (e.isDir()) {
                result << relative + '/';
                walk(e.absoluteFilePath());
            } else {
                result << relative;
            }
        }
    };
    walk(folder);
    return result;
}

void sql(sqlite3* db, const char* text)
{
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text, so callers can pass several separated by
    // semicolons. On failure the engine's message is added to the assertion.
    ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

qint64 scalar(const QString& file, const QString& query)
{
    return store::OnlineBackup::readRows(file, query).value(0).value(0).toLongLong();
}

// The backup folder is a dated subfolder of the target and is created in SetUp, because confirm
// reports NoDestination for a destination that does not exist (see the confirm test).
class Copier : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source.isValid() && target.isValid());
        backup = QDir(target.path()).filePath("KZP__2004-06-30");
        ASSERT_TRUE(QDir().mkpath(backup));
    }

    CopyParameters parameters() const
    {
        // The empty third argument means no archive folder, so nothing in the source is left out
        // as a backup.
        CopyParameters p = DataCopy::parameters(source.path(), backup, QString());
        p.ask = false;
        return p;
    }

    FileCopier::Result copy(const CopyParameters& p)
    {
        // Each call makes a new FileCopier, but the fixture's dialogs and log are shared, so log
        // lines from several calls in one test pile up.
        return FileCopier(dialogs).run(p, log);
    }

    QString src(const QString& relative) const { return QDir(source.path()).filePath(relative); }
    QString dst(const QString& relative) const { return QDir(backup).filePath(relative); }

    QTemporaryDir source;
    QTemporaryDir target;
    QString backup;
    ScriptedDialogs dialogs;
    CopyLog log;
};

TEST_F(Copier, CopiesTheTreeLeavingOutArchiwumInExactCaseHiddenFoldersLockAndJournals)
{
    // The copier must leave out kzp.lock, the journal, both upper-case ARCHIWUM folders and .git.
    // It must keep the lower-case archiwum folder, the file without an extension and the empty
    // nested folders.
    writeFile(src("plik.txt"), "shared");
    writeFile(src("bez_kropki"), "no extension");
    writeFile(src("kzp.lock"), "lock");
    writeFile(src("Kas1/dane.sqlite-journal"), "hot journal of another state");
    writeFile(src("Kas1/raport.QRP"), "report");
    writeFile(src("ARCHIWUM/stara.txt"));
    writeFile(src("Kas1/ARCHIWUM/stara.txt"));
    writeFile(src("archiwum/kopia.txt"), "lower case is copied");
    writeFile(src(".git/config"));
    ASSERT_TRUE(QDir().mkpath(src("Pusty/Glebiej")));

    const FileCopier::Result result = copy(parameters());

    EXPECT_EQ(tree(backup), (QStringList{"Kas1/", "Kas1/raport.QRP", "Pusty/", "Pusty/Glebiej/", "archiwum/",
                                         "archiwum/kopia.txt", "bez_kropki", "plik.txt"}));
    EXPECT_EQ(readFile(dst("Kas1/raport.QRP")), "report");
    EXPECT_EQ(readFile(dst("archiwum/kopia.txt")), "lower case is copied");
    EXPECT_TRUE(result.ok());
    // Four files: plik.txt, bez_kropki, Kas1/raport.QRP and archiwum/kopia.txt. Empty folders add
    // nothing to this count.
    EXPECT_EQ(result.files, 4);
    EXPECT_EQ(log.lines.first(), FileCopier::Begin);
    EXPECT_EQ(log.lines.last(), FileCopier::End);
    EXPECT_EQ(log.fileLabels.first(), FileCopier::Preparing);
    EXPECT_TRUE(log.fileLabels.contains(QStringLiteral("Zbiór kopiowany: raport.QRP")));
    EXPECT_EQ(log.foldersMax, 5) << "root, Kas1, Pusty, Pusty/Glebiej, archiwum";
    EXPECT_EQ(log.folders, 5);
    // The root's label is worded differently from the others.
    EXPECT_TRUE(log.folderLabels.first().startsWith(QStringLiteral("Z bieżącego do ")));
    // The source side is expected as a canonical path and the destination as given, so symlinks in
    // the temporary path do not break the match.
    EXPECT_TRUE(log.folderLabels.contains(QStringLiteral("Ze ") + QFileInfo(src("Kas1")).canonicalFilePath()
                                          + QStringLiteral(" do ") + dst("Kas1")));
}

TEST_F(Copier, AnArchiveFolderInsideTheWorkingDirectoryIsNeverCopiedIntoTheBackup)
{
    // The archive lies in the working directory under another name, with an older backup in it.
    writeFile(src("plik.txt"));
    writeFile(src("kopie/KZP__2004-05-31/plik.txt"));
    const QString inside = QDir(src("kopie")).filePath("KZP__2004-06-30");
    ASSERT_TRUE(QDir().mkpath(inside));
    CopyParameters p = DataCopy::parameters(source.path(), inside, src("kopie"));
    p.ask = false;
    const FileCopier::Result result = FileCopier(dialogs).run(p, log);
    EXPECT_TRUE(result.ok());
    // Neither kopie nor the destination's own copy appears: only plik.txt.
    EXPECT_EQ(tree(inside), QStringList{"plik.txt"});

    // The archive being the working directory itself: its backups stay out, the rest goes in.
    ASSERT_TRUE(QDir(src("kopie")).removeRecursively());
    const QString here = src("KZP__2004-06-30");
    ASSERT_TRUE(QDir().mkpath(here));
    writeFile(src("KZP__2004-05-31/plik.txt"));
    // The archive is the source itself. The top-level backup-named folders (KZP__2004-05-31 and
    // the destination) are skipped, and plik.txt is copied.
    p = DataCopy::parameters(source.path(), here, source.path());
    p.ask = false;
    FileCopier(dialogs).run(p, log);
    EXPECT_EQ(tree(here), QStringList{"plik.txt"});
}

TEST_F(Copier, ASecondCopyOfTheDayOverwritesTheFirst)
{
    writeFile(src("plik.txt"), "first");
    // Copied twice into the same day's folder. Overwrite is on by default, which is why the next
    // test turns it off.
    copy(parameters());
    writeFile(src("plik.txt"), "second");
    const FileCopier::Result result = copy(parameters());
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(readFile(dst("plik.txt")), "second");
}

TEST_F(Copier, FailuresOfSingleFilesAndFoldersAreLoggedAndTheCopyGoesOn)
{
    writeFile(src("a.txt"), "new");
    writeFile(src("b.txt"), "b");
    writeFile(src("Kas1/c.txt"), "c");
    writeFile(src("Kas2/dane.sqlite"), "this is no database");
    writeFile(src("Kas3/d.txt"), "d");
    // With overwrite off, an existing a.txt in the backup counts as a failure and keeps its old
    // content.
    writeFile(dst("a.txt"), "kept");
    // A file standing where Kas1 should be created makes that folder fail, and Kas1/c.txt is not
    // copied.
    writeFile(dst("Kas1"), "a file where the folder should go");
    CopyParameters p = parameters();
    p.overwrite = false;
    const FileCopier::Result result = copy(p);

    EXPECT_FALSE(result.ok());
    // The three failures are a.txt, the Kas1 folder and Kas2's fake database.
    EXPECT_EQ(result.failures, 3);
    EXPECT_TRUE(log.lines.contains(FileCopier::FileError + QDir(QFileInfo(source.path()).canonicalFilePath()).filePath("a.txt")));
    EXPECT_TRUE(log.lines.contains(FileCopier::FolderError + dst("Kas1")));
    EXPECT_TRUE(log.lines.contains(FileCopier::FileError + QFileInfo(src("Kas2")).canonicalFilePath() + "/dane.sqlite"));
    // The engine's words come after a sentence of ours naming the cause and the fund.
    const QStringList told = log.lines.filter(QStringLiteral("Plik danych jest uszkodzony lub nie jest plikiem danych programu"));
    ASSERT_EQ(told.size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("kasa Kas2"))) << told.first().toStdString();
    EXPECT_EQ(readFile(dst("a.txt")), "kept");
    EXPECT_EQ(readFile(dst("b.txt")), "b");
    EXPECT_EQ(readFile(dst("Kas3/d.txt")), "d");
    // Failures do not stop the run: Kas3 is still copied, and End is still the last line.
    EXPECT_EQ(log.lines.last(), FileCopier::End);
}

TEST_F(Copier, AskingAndTheFoldersAreCheckedBeforeAnythingIsCopied)
{
    writeFile(src("plik.txt"));
    struct Case {
        const char* name;
        bool answerYes;
        QString source;
        QString destination;
        QString error; // empty: starts
    };
    const QString missing = QDir(target.path()).filePath("nie_ma");
    const Case cases[] = {
        {"declined", false, source.path(), backup, QString()},
        {"no destination", true, source.path(), missing, FileCopier::NoDestination},
        {"no source", true, missing, backup, FileCopier::NoSource},
        {"accepted", true, source.path(), backup, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared between cases, so shown() starts with this case's question.
        dialogs.clear();
        CopyParameters p = DataCopy::parameters(c.source, c.destination, QString());
        // Queues the answer the scripted dialog gives to the question.
        dialogs.answer(c.answerYes ? Dialogs::Yes : Dialogs::No);
        const bool started = FileCopier(dialogs).confirm(p);
        // The question is shown first in every case, even when a folder turns out to be missing
        // afterwards.
        EXPECT_EQ(dialogs.shown().first().text, DataCopy::Question);
        EXPECT_EQ(dialogs.shown().first().caption, FileCopier::QuestionCaption);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(started);
            // The folder error is shown after the question, as the last dialog.
            EXPECT_EQ(dialogs.last().text, c.error);
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        } else {
            EXPECT_EQ(started, c.answerYes);
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
    }
}

TEST_F(Copier, DatabasesAreCopiedAsOneCommittedStateAndChecked)
{
    const QString file = src("dane.sqlite");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &writer), SQLITE_OK);
    // 2000 rows of 100-character text plus an index, so the database spans many pages.
    sql(writer, "CREATE TABLE t(n INTEGER, tekst TEXT); CREATE INDEX t_n ON t(n)");
    sql(writer, "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM k WHERE n < 2000) "
                "INSERT INTO t SELECT n, printf('%0100d', n) FROM k");
    // Another connection is in the middle of a transaction: the copy takes what was committed.
    sql(writer, "BEGIN; DELETE FROM t WHERE n > 1000; INSERT INTO t VALUES (-1, 'uncommitted')");

    const FileCopier::Result result = copy(parameters());
    // The commit comes only after the copy, so the copy ran while these changes were pending.
    sql(writer, "COMMIT");
    sqlite3_close(writer);

    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.databases, 1);
    EXPECT_EQ(store::OnlineBackup::integrityCheck(dst("dane.sqlite")), "ok");
    // All 2000 committed rows, none of the 1000 pending deletions.
    EXPECT_EQ(scalar(dst("dane.sqlite"), "SELECT count(*) FROM t"), 2000);
    EXPECT_EQ(scalar(dst("dane.sqlite"), "SELECT count(*) FROM t WHERE n < 0"), 0);
    EXPECT_TRUE(log.lines.contains(FileCopier::CheckHeading));
    EXPECT_TRUE(log.lines.contains(dst("dane.sqlite") + FileCopier::CheckOk));
    EXPECT_FALSE(QFileInfo::exists(dst("dane.sqlite-journal")));
}

// Runs in the forked child. Each transaction adds one row to a and one to b, so any committed
// state has equal counts in both tables. _exit skips the parent's exit handlers, which the child
// inherited.
[[noreturn]] void writePairsForever(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        _exit(3);
    // Waits up to 5 seconds on a lock held by the copier instead of failing at once. A transaction
    // that fails anyway is rolled back, and the loop goes on with the next n.
    sqlite3_busy_timeout(db, 5000);
    for (int n = 1;; ++n) {
        const QByteArray text = QStringLiteral("BEGIN IMMEDIATE; INSERT INTO a VALUES (%1, randomblob(300)); "
                                               "INSERT INTO b VALUES (%1, randomblob(300)); COMMIT;")
                                    .arg(n)
                                    .toUtf8();
        if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        usleep(1000); // a busy clerk's program, not a writer that never lets go
    }
}

TEST_F(Copier, CopiesTakenWhileAnotherProcessWritesAreConsistent)
{
    const QString file = src("dane.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // DELETE journal mode keeps a rollback journal rather than WAL. The tables are created here so
    // they exist before the child starts inserting.
    sql(db, "PRAGMA journal_mode=DELETE; CREATE TABLE a(n INTEGER, x BLOB); CREATE TABLE b(n INTEGER, x BLOB)");
    sqlite3_close(db);

    // Forked after this connection is closed, so the child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        writePairsForever(file);
    // Kills and reaps the child when the test body returns, including through a failed ASSERT, so
    // the writer does not outlive the test.
    struct Stop {
        pid_t pid;
        ~Stop()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } stop{child};
    qint64 previous = -1;
    for (int round = 0; round < 6; ++round) {
        usleep(30000);
        // A fresh log each round, so a failure message shows only that round's lines.
        log = CopyLog();
        const FileCopier::Result result = copy(parameters());
        ASSERT_TRUE(result.ok()) << log.lines.join('\n').toStdString();
        const qint64 a = scalar(dst("dane.sqlite"), "SELECT count(*) FROM a");
        // Equal counts mean the copy caught no transaction halfway through.
        EXPECT_EQ(a, scalar(dst("dane.sqlite"), "SELECT count(*) FROM b")) << "round " << round;
        EXPECT_EQ(store::OnlineBackup::integrityCheck(dst("dane.sqlite")), "ok");
        // Each round's copy must be at least as far along as the one before it.
        EXPECT_GE(a, previous);
        previous = a;
    }
    EXPECT_GT(previous, 0) << "the writer never committed: the test proves nothing";
}

} // namespace
} // namespace kzp::test
