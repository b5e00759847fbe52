// The transfer file and the marks that it was sent go together whatever moment the writing is
// killed at: after the next opening of the fund either the whole file is there and its payouts are
// marked sent once, or no file is there and nothing is marked.
#include "TransferFixture.h"

#include "backup/faults/FaultInjection.h"

#include "data/FundOpening.h"
#include "data/TableNames.h"
#include "support/CrashChild.h"
#include "support/KillChild.h"
#include "transfers/logic/DurableFile.h"
#include "transfers/logic/PayoutList.h"
#include "transfers/logic/TransferRecovery.h"
#include "transfers/logic/TransferWriting.h"
#include "store/Tables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>

namespace kzp::test {
namespace {

// The child: the month's payouts that have an account, into `file` and a CSV beside it. Each stage
// it reaches is told through the pipe; at `stopAt` it waits there to be killed.
[[noreturn]] void writeTransfers(const QString& workDir, const QString& file, const Stages* stages, char stopAt)
try {
    CrashChild child(workDir, DateTriple::fromValues(2003, 6, 30));
    if (!child.openFund())
        _exit(4);
    QList<Payout> payouts;
    for (const Payout& p : PayoutList(child.db, child.dm.TCzlonkowie.table().folder)
                               .between(QDate(2003, 6, 1), QDate(2003, 6, 30), false))
        if (p.hasAccount())
            payouts << p;
    TransferWriting writing(child.ctx);
    writing.reached = [stages, stopAt](char s) {
        if (stages)
            stages->reached(s);
        if (s == stopAt)
            for (;;)
                pause();
    };
    TransferWriting::Request request{file, file + QStringLiteral(".csv"), QDate(2003, 6, 30), {}, {}};
    _exit(writing.write(payouts, request).written ? 0 : 5);
} catch (...) {
    _exit(3);
}

class TransferCrashTest : public TransferFixture {
protected:
    void TearDown() override
    {
        m_dm.reset();
        TransferFixture::TearDown();
    }

    // Reopens the working directory and the fund as the next start does, which settles an
    // interrupted writing; then checks that file and marks agree. Answers whether the file was
    // written.
    bool settleAndCheck(const QString& file, const char* when)
    {
        SCOPED_TRACE(when);
        m_dm.reset();
        m_db.close();
        m_db.open(m_dir.path());
        m_dm = std::make_unique<TDM>(m_db);
        m_dm->openSharedCursors();
        m_ctx = std::make_unique<RuleContext>(RuleContext{*m_dm, m_session, m_dialogs, {}});
        TransferRecovery::install(*m_ctx);
        m_dm->TKasy.first();
        m_dialogs.clear();
        EXPECT_TRUE(FundOpening(*m_ctx).open());

        EXPECT_FALSE(QFile::exists(DurableFile::stagingPath(file))) << "a staging file was left";
        EXPECT_EQ(fundRows().count(table::PrzelewyPliki, QStringLiteral("Stan <> 'W'")), 0);
        const qint64 files = fundRows().count(table::PrzelewyPliki);
        const qint64 marks = fundRows().count(table::Przelewy);
        if (!QFile::exists(file)) {
            EXPECT_EQ(files, 0);
            EXPECT_EQ(marks, 0);
            EXPECT_EQ(june().size(), 4); // all offered again
            return false;
        }
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.count("\r\n"), 3);
        EXPECT_EQ(files, 1);
        EXPECT_EQ(marks, 3);
        EXPECT_EQ(rows(table::PrzelewyPliki, {"Skrot"}).value(0).value(0).toString(),
                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        EXPECT_EQ(june().size(), 1); // only the loan without an account is left
        return true;
    }

    // Forgets what was sent, so the next round starts from the same month.
    void clearSent()
    {
        for (const QString& t : {table::Przelewy, table::PrzelewyPliki})
            m_db.exec(QStringLiteral("DELETE FROM %1").arg(store::Tables(m_db).qualified({m_fundFolder, t})));
    }
};

TEST_F(TransferCrashTest, KilledAtEachStageTheFileAndTheMarksAgreeAfterTheNextOpening)
{
    struct Case {
        char stage;
        bool fileExpected;
        bool toldCompleted;
    };
    // Killed right after: the file and its payouts were written down; the CSV got its name; the
    // file got its name (the marks not yet written); the marks were written.
    const QList<Case> cases{{TransferWriting::Recorded, false, false},
                            {TransferWriting::CsvDone, false, false},
                            {TransferWriting::FileDone, true, true},
                            {TransferWriting::Marked, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        const QString file = m_dir.filePath(QStringLiteral("przelewy%1.pli").arg(++n));
        const QString when(QChar::fromLatin1(c.stage));
        m_dm.reset();
        m_db.close();
        const int status = runAndKillIn(
            [&](const Stages& stages) { writeTransfers(m_dir.path(), file, &stages, c.stage); }, c.stage, 0);
        ASSERT_TRUE(killed(status)) << "stage " << c.stage << " status " << status;
        EXPECT_EQ(settleAndCheck(file, qPrintable(when)), c.fileExpected) << "stage " << c.stage;
        const bool told = m_dialogs.texts().join('|').contains(QStringLiteral("oznaczono jako wysłane"));
        EXPECT_EQ(told, c.toldCompleted) << m_dialogs.texts().join('|').toStdString();
        clearSent();
    }
}

TEST_F(TransferCrashTest, KilledAtRandomMomentsTheFileAndTheMarksAgree)
{
    KillDelay delay(22, 30000, 200000);
    int written = 0, absent = 0;
    for (int round = 0; round < 12; ++round) {
        const QString file = m_dir.filePath(QStringLiteral("los%1.pli").arg(round));
        m_dm.reset();
        m_db.close();
        const int status = runAndKill([&] { writeTransfers(m_dir.path(), file, nullptr, 0); }, delay.next());
        ASSERT_TRUE(killed(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        const bool there = settleAndCheck(file, qPrintable(QStringLiteral("round %1").arg(round)));
        there ? ++written : ++absent;
        delay.progressed(there);
        clearSent();
    }
    // Both outcomes are allowed; the stage test above proves each of them is reached.
    EXPECT_EQ(written + absent, 12);
}

TEST_F(TransferCrashTest, AKillOrAFullDiskAtEveryWriteAndSyncLeavesFileAndMarksAgreeing)
{
    // The fund as it stands before the writing, copied afresh for every run.
    m_dm.reset();
    m_db.close();
    QTemporaryDir pristine;
    copyTree(m_dir.path(), pristine.path());
    const QString file = m_dir.filePath(QStringLiteral("przelewy.pli"));
    auto restore = [&] {
        m_dm.reset();
        m_db.close();
        QDir dir(m_dir.path());
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QFileInfo(dir.filePath(entry)).isDir() ? QDir(dir.filePath(entry)).removeRecursively()
                                                   : QFile::remove(dir.filePath(entry));
        copyTree(pristine.path(), m_dir.path());
    };

    const FaultRun counting = runFaultChild({m_dir.path(), file}, m_dir.path(), 0, "kill");
    ASSERT_EQ(counting.exitCode, 0);
    ASSERT_GT(counting.operations, 5);
    EXPECT_TRUE(settleAndCheck(file, "without a fault"));

    int written = 0, absent = 0;
    for (const QString mode : {"kill", "full"})
        for (long at = 1; at <= counting.operations; ++at) {
            restore();
            const FaultRun run = runFaultChild({m_dir.path(), file}, m_dir.path(), at, mode);
            const std::string where = mode.toStdString() + " at operation " + std::to_string(at) + " (" +
                                      run.hit.toStdString() + ")";
            if (mode == "kill")
                EXPECT_TRUE(run.killed) << where;
            else
                EXPECT_FALSE(run.killed) << where;
            settleAndCheck(file, where.c_str()) ? ++written : ++absent;
        }
    // A fault before the file got its name leaves none; one after it leaves the whole file, marked.
    EXPECT_GT(written, 0);
    EXPECT_GT(absent, 0);
}

} // namespace
} // namespace kzp::test
