// The child process of the transfer file's fault tests: writes June 2003's payouts that have an
// account, from the tests' fund in the working directory named, into the file named and a CSV
// beside it, with the fault shim preloaded.
//   kzp_transfer_fault_child <working directory> <transfer file>
// Exit codes: 0 written; 10 refused or failed; 4 the fund did not open; 3 a store error; 2 wrong
// arguments.
#include "support/CrashChild.h"
#include "transfers/logic/PayoutList.h"
#include "transfers/logic/TransferWriting.h"

#include <QCoreApplication>
#include <QDate>

int main(int argc, char** argv)
try {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 3)
        return 2;
    const QString workDir = app.arguments()[1];
    const QString file = app.arguments()[2];
    kzp::test::CrashChild child(workDir, kzp::DateTriple::fromValues(2003, 6, 30));
    if (!child.openFund())
        return 4;
    QList<kzp::Payout> payouts;
    for (const kzp::Payout& p : kzp::PayoutList(child.db, child.dm.TCzlonkowie.table().folder)
                                    .between(QDate(2003, 6, 1), QDate(2003, 6, 30), false))
        if (p.hasAccount())
            payouts << p;
    kzp::TransferWriting writing(child.ctx);
    kzp::TransferWriting::Request request{file, file + QStringLiteral(".csv"), QDate(2003, 6, 30), {}, {}};
    return writing.write(payouts, request).written ? 0 : 10;
} catch (...) {
    return 3;
}
