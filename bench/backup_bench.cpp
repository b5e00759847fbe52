// The archive commands on a large fund (5,000 members, 600,000 contributions, 300,000 repayments
// over ten years): a backup of the whole working directory, and a purge of its first five years.
#include "FundSize.h"
#include "SyntheticFund.h"

#include "common/Dialogs.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/DataPurge.h"
#include "maintenance/logic/CopyLogLines.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <unistd.h>

namespace {

class YesDialogs : public kzp::Dialogs {
public:
    Button show(const Message& message) override
    {
        if (message.icon == Icon::Error)
            errors << message.text;
        return (message.buttons & Yes) ? Yes : Ok;
    }
    QStringList errors; // the error messages shown, to say why a run failed
};

using NoLog = kzp::CopyLogLines;

// A fund's file lies on the disk long before it is purged: the fresh copy is written out first,
// so that the purge's own syncs do not also wait for the copy's pages.
void onDisk(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        ::fdatasync(file.handle());
}

// The working directory with the large fund, made once.
struct Pristine {
    QTemporaryDir dir;
    QString fundFolder;
    Pristine()
    {
        store::Database db;
        db.open(dir.path());
        fundFolder = QDir(dir.path()).relativeFilePath(bench::makeSyntheticFund(db, dir.path()));
        for (const QString& f : {QStringLiteral("dane.sqlite"), fundFolder + QStringLiteral("/dane.sqlite")})
            onDisk(QDir(dir.path()).filePath(f));
    }
};

Pristine& pristine()
{
    static Pristine instance;
    return instance;
}

qint64 folderSize(const QString& path)
{
    qint64 size = 0;
    for (const QString& f : {QStringLiteral("dane.sqlite"), QStringLiteral("Kas1/dane.sqlite")})
        size += QFileInfo(QDir(path).filePath(f)).size();
    return size;
}

void BackupOfTheWorkingDirectory(benchmark::State& state)
{
    Pristine& p = pristine();
    QTemporaryDir archive;
    const QString backup = QDir(archive.path()).filePath(kzp::DataCopy::folderName(QDate(2030, 6, 15)));
    QDir().mkpath(backup);
    YesDialogs dialogs;
    for (auto _ : state) {
        kzp::CopyParameters parameters = kzp::DataCopy::parameters(p.dir.path(), backup, archive.path());
        parameters.ask = false;
        NoLog log;
        const kzp::FileCopier::Result result = kzp::FileCopier(dialogs).run(parameters, log);
        if (!result.ok())
            state.SkipWithError(qPrintable(log.lines.join(' ')));
    }
    state.counters["MB"] = double(folderSize(p.dir.path())) / (1024.0 * 1024.0);
}
BENCHMARK(BackupOfTheWorkingDirectory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each run purges a fresh copy of the fund up to the end of 2004 (five of its ten years).
void PurgeOfFiveYears(benchmark::State& state)
{
    Pristine& p = pristine();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        for (const QString& f : {QStringLiteral("dane.sqlite"), p.fundFolder + QStringLiteral("/dane.sqlite")}) {
            QDir().mkpath(QFileInfo(QDir(work.path()).filePath(f)).path());
            QFile::copy(QDir(p.dir.path()).filePath(f), QDir(work.path()).filePath(f));
            onDisk(QDir(work.path()).filePath(f));
        }
        {
            store::Database db;
            db.open(work.path());
            kzp::TDM dm(db);
            dm.openSharedCursors();
            dm.TKasy.first();
            dm.pointAtFund(QDir(work.path()).filePath(p.fundFolder), 2030, 6);
            dm.setReportFlag(false);
            dm.openFundCursors();
            kzp::Session session;
            session.processingDate = kzp::DateTriple::fromValues(2030, 6, 15);
            session.currentUser.rights[kzp::RightUpdate] = true;
            YesDialogs dialogs;
            kzp::RuleContext ctx{dm, session, dialogs, {}};
            state.ResumeTiming();
            const kzp::DataPurge::Result result = kzp::DataPurge(ctx).run(2004, QDate(2030, 6, 15));
            state.PauseTiming();
            if (result.outcome != kzp::DataPurge::Outcome::Purged) {
                state.SkipWithError(qPrintable(QStringLiteral("purge failed: ") + dialogs.errors.join(' ')));
                break;
            }
            state.counters["rows removed"] = result.contributionsRemoved + result.repaymentsRemoved;
            state.counters["balance rows"] = result.balanceRows;
            state.counters["loans removed"] = result.loansRemoved;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(PurgeOfFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
