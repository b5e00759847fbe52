// The transfers window on a month with 2,000 payouts of the large fund: the time to open it (the
// payouts read with their members and files, the grid filled and shown) and to write the transfer
// file of all of them (the journal, the file synced and renamed, the marks). Wall and CPU time of
// each run; run it on a quiet machine:
//   kzp_bench_transfers [members]        (5,000 members by default)
#include "FundSize.h"
#include "SyntheticFund.h"

#include "common/Dialogs.h"
#include "data/FundOpening.h"
#include "data/LedgerRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "tools/DemoTransfers.h"
#include "transfers/PayoutModel.h"
#include "transfers/TFPrzelewy.h"
#include "transfers/logic/TransferWriting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Answers Yes to any message that offers it and Ok to all others, so no dialog waits for a user
// during the runs.
class SilentDialogs : public kzp::Dialogs {
public:
    Button show(const Message& m) override { return (m.buttons & Yes) ? Yes : Ok; }
};

// Wall time comes from QElapsedTimer and CPU time from std::clock. start must be called before
// each print, because print measures from the last start.
struct Clock {
    QElapsedTimer wall;
    std::clock_t cpu = 0;
    void start()
    {
        wall.start();
        cpu = std::clock();
    }
    void print(const char* what) const
    {
        // CPU milliseconds are the clock ticks since start times 1000 over CLOCKS_PER_SEC. Wall
        // milliseconds are the nanoseconds over 1e6, so 1,500,000 ns prints as 1.5 ms.
        std::printf("%-40s wall %7.1f ms   cpu %7.1f ms\n", what, double(wall.nsecsElapsed()) / 1e6,
                    1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
    }
};

// The number of loans added, and also the row and written count each run is checked against.
constexpr int Payouts = 2000;

// Accounts for every member, and 2,000 loans by transfer granted in June 2003.
void addPayouts(store::Database& db, const QString& workDir)
{
    const store::Tables tables(db);
    // The members and loans are those of fund 1 in the working directory.
    const QString fund = kzp::fundFolderPath(workDir, 1);
    const QString members = tables.qualified({fund, kzp::table::Czlonkowie});
    const QString loans = tables.qualified({fund, kzp::table::Pozyczki});
    // All account changes and loans are made in one transaction, committed at the end.
    store::Transaction tx(db);
    // Every fund row loses its account first, and the next statement, which has no WHERE, then
    // gives them all the same account.
    db.exec(QStringLiteral("UPDATE %1 SET NrRachunku = NULL").arg(tables.qualified({workDir, kzp::table::Kasy})));
    store::Statement fundAccount =
        db.prepare(QStringLiteral("UPDATE %1 SET NrRachunku = ?").arg(tables.qualified({workDir, kzp::table::Kasy})));
    fundAccount.bindText(1, kzp::demo::demoAccount(QStringLiteral("10901014"), QStringLiteral("0000071219812874")));
    fundAccount.exec();
    // The ids are read in their own block, so the reading statement is gone before the same table
    // is updated.
    QList<int> ids;
    {
        store::Statement q = db.prepare(QStringLiteral("SELECT IdentyfikatorPracownika FROM %1").arg(members));
        while (q.step())
            ids << int(q.int64(0));
    }
    store::Statement account =
        db.prepare(QStringLiteral("UPDATE %1 SET NrRachunku = ? WHERE IdentyfikatorPracownika = ?").arg(members));
    for (int id : ids) {
        // One prepared statement is reused, reset before each new set of bindings.
        account.reset();
        // The member id is padded to 16 digits, so id 42 becomes "0000000000000042".
        account.bindText(1, kzp::demo::demoAccount(QStringLiteral("10201026"), QStringLiteral("%1").arg(id, 16, 10, QLatin1Char('0'))));
        account.bindInt(2, id);
        account.exec();
    }
    store::Statement loan = db.prepare(
        QStringLiteral("INSERT INTO %1 (IdentyfikatorPracownika, DataPozyczki, KwotaSaldaStarego, KwotaPozyczki, "
                       "ProcentOdsetek, IloscRat, RataPierwsza, KolejnaRata, OstatniaRata, Status, Forma) "
                       "VALUES (?, ?, 0, ?, 0, 10, ?, ?, 0, '', 'R')")
            .arg(loans));
    // The loans go round the members by k % ids.size(). With 5,000 members, the first 2,000 get
    // one loan each. The loan amount is 1000 + k, the first rate 100 + k and each further rate
    // 100.
    for (int k = 0; k < Payouts; ++k) {
        loan.reset();
        loan.bindInt(1, ids[k % ids.size()]);
        // The grant day cycles 01 to 28, so every loan falls in June 2003.
        loan.bindText(2, QStringLiteral("2003-06-%1").arg(1 + k % 28, 2, 10, QLatin1Char('0')));
        loan.bindDouble(3, 1000.0 + k);
        loan.bindDouble(4, 100.0 + k);
        loan.bindDouble(5, 100.0);
        loan.exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen unless one is already set, so the window can be shown
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::takeFundSizeArguments(argc, argv);
    const bench::FundSize& size = bench::fundSize();

    QTemporaryDir dir;
    store::Database db;
    db.open(dir.path());
    Clock clock;
    clock.start();
    // This timing covers making the fund and adding the payouts.
    bench::makeSyntheticFund(db, dir.path(), size);
    addPayouts(db, dir.path());
    clock.print("synthetic fund and 2,000 payouts made");

    kzp::TDM dm(db);
    dm.openSharedCursors();
    kzp::Session session;
    session.workDir = db.workDir();
    // The processing and start dates are the end of June 2003, the month the loans were granted
    // in.
    session.processingDate = kzp::DateTriple::fromValues(2003, 6, 30);
    session.startDate = kzp::DateTriple::fromValues(2003, 6, 30);
    session.currentUser.identyfikator = 1;
    // Every right is granted, so no rights check refuses the user.
    for (bool& right : session.currentUser.rights)
        right = true;
    SilentDialogs dialogs;
    kzp::RuleContext ctx{dm, session, dialogs, {}};
    // The installed rules stay in effect while rules lives, which is until main returns.
    auto rules = kzp::installLedgerRules(ctx);
    dm.TKasy.first();
    // The first fund row is made current before the fund is opened.
    kzp::FundOpening(ctx).open();

    // Three runs, each building, showing and timing a new window.
    for (int run = 0; run < 3; ++run) {
        clock.start();
        kzp::TFPrzelewy window(ctx);
        window.show();
        // Lets the show and its pending events run before the time is taken.
        QApplication::processEvents();
        clock.print("window opened and shown");
        if (window.model().rowCount() != Payouts)
            std::printf("  unexpected: %d rows\n", window.model().rowCount());
    }

    kzp::TFPrzelewy window(ctx);
    window.model().tickAll(true);
    // Every row is ticked, and the list is taken once and reused for every run.
    const QList<kzp::Payout> ticked = window.model().ticked();
    const QString file = dir.filePath(QStringLiteral("przelewy.pli"));
    for (int run = 0; run < 3; ++run) {
        // Earlier transfers and transfer files are deleted before the clock starts. Each run then
        // writes all 2,000 again, and the deleting is not timed.
        db.exec(QStringLiteral("DELETE FROM %1").arg(store::Tables(db).qualified({dm.TCzlonkowie.table().folder, kzp::table::Przelewy})));
        db.exec(QStringLiteral("DELETE FROM %1").arg(store::Tables(db).qualified({dm.TCzlonkowie.table().folder, kzp::table::PrzelewyPliki})));
        clock.start();
        kzp::TransferWriting writing(ctx);
        // Each run writes to the same file path with the date 30 June 2003.
        const auto result = writing.write(ticked, {file, QString(), QDate(2003, 6, 30), {}, {}});
        clock.print("file of 2,000 transfers written and marked");
        if (result.count != Payouts)
            std::printf("  unexpected: %d written\n", result.count);
    }
    return 0;
}
