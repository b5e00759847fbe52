/*
 * Runs the whole data check. The working directory's database is checked first and, when readable,
 * opened on a query-only connection to read the fund register. Each fund then gets a CheckedFund
 * over that connection and the shared data module; when its folder, file, mark and base tables are
 * sound, the rule families run in turn, and the fund is detached before the next. A second thread
 * meanwhile runs the integrity check on the funds' files, and its results are joined at the end in
 * register order.
 */
#include "maintenance/logic/DataCheck.h"

#include "app/logic/MainCommands.h"
#include "common/Dialogs.h"
#include "data/FundTables.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "maintenance/logic/CheckedFund.h"
#include "maintenance/logic/ClosedMonthCheck.h"
#include "maintenance/logic/JournalCheck.h"
#include "maintenance/logic/LedgerCheck.h"
#include "maintenance/logic/PayrollMarksCheck.h"
#include "maintenance/logic/StorageCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <future>

namespace kzp {

namespace {

using Rule = CheckFinding::Rule;

struct FundRow {
    int id = 0;
    QString name;
    QDate closedUntil;
    bool payroll = false;
    QString payrollFolder;
    QString installmentCode;
};

QList<FundRow> fundRegister(store::Database& db)
{
    QList<FundRow> funds;
    store::Statement q = db.prepare(
        QStringLiteral("SELECT Identyfikator, NazwaKasy, DataZamkniecia, CzyPlace, SciezkaPlac, KodRata FROM %1 "
                       "ORDER BY Identyfikator")
            .arg(store::Tables(db).qualified({db.workDir(), table::Kasy})));
    // A DataZamkniecia that is not an ISO date gives a null date, which is read later as no closed
    // month; the fund name is trimmed.
    while (q.step())
        funds.append({int(q.int64(0)), q.text(1).trimmed(), QDate::fromString(q.text(2), Qt::ISODate), q.int64(3) != 0,
                      q.text(4), q.text(5)});
    return funds;
}

// The fund's database and its mark, and its base tables: false when the ledger cannot be looked
// at. The integrity of the file is checked beside the rest (integrityOfFunds).
bool fundStorageSound(const CheckedFund& fund)
{
    const QString table = QString::fromLatin1(store::Database::FileName);
    if (!QFileInfo(fund.folder).isDir()) {
        fund.add(Rule::Storage, QString(), 0,
                 QStringLiteral("Brak folderu kasy %1.").arg(QDir::toNativeSeparators(fund.folder)));
        return false;
    }
    if (!store::Database::hasDatabaseFile(fund.folder)) {
        fund.add(Rule::Storage, table, 0, QStringLiteral("W folderze kasy brak bazy danych."));
        return false;
    }
    // Each problem the mark check reports becomes a finding; only an unreadable file stops the
    // fund here.
    const DatabaseHealth health = checkDatabaseMark(store::Database::databasePath(fund.folder), store::Database::FolderMark);
    for (const QString& problem : health.problems)
        fund.add(Rule::Storage, table, 0, problem);
    if (!health.readable)
        return false;
    try {
        // Resolves the fund's schema on this connection before any family needs it; an error
        // becomes a storage finding.
        fund.db.schemaFor(fund.folder, false);
    } catch (const store::StoreError& e) {
        fund.add(Rule::Storage, table, 0, store::describeStoreError(e));
        return false;
    }
    // Only the first missing base table is reported, and it stops the fund.
    const QString missing = FundTables(fund.db).firstMissingBaseTable(fund.folder);
    if (!missing.isEmpty()) {
        fund.add(Rule::Storage, missing, 0, QStringLiteral("Brak tabeli %1.").arg(missing));
        return false;
    }
    return true;
}

// SQLite's integrity check of every fund's database that is there and ours, on a thread of its
// own with its own read-only connections, while the ledger is checked: by fund.
std::future<QHash<int, QStringList>> integrityOfFunds(const QString& workDir, const QList<FundRow>& funds)
{
    QList<QPair<int, QString>> files;
    for (const FundRow& row : funds) {
        const QString path = store::Database::databasePath(fundFolderPath(workDir, row.id));
        // Only files that are present and pass the mark check go to the integrity thread;
        // fundStorageSound reports the others.
        if (QFileInfo(path).isFile() && checkDatabaseMark(path, store::Database::FolderMark).readable)
            files.append({row.id, path});
    }
    // The list is captured by value, so the thread does not depend on the caller's locals after
    // this returns.
    return std::async(std::launch::async, [files] {
        QHash<int, QStringList> problems;
        for (const auto& [fund, path] : files)
            problems.insert(fund, checkDatabaseIntegrity(path));
        return problems;
    });
}

} // namespace

DataCheck::Result DataCheck::run(const Progress& progress)
{
    if (!m_ctx.session.hasRight(RightAdministrator)) {
        m_ctx.dialogs.error(MainCommands::refusalText(RightAdministrator), UsersCaption);
        return {};
    }
    // An empty session working directory falls back to the data module's.
    return check(m_ctx.session.workDir.isEmpty() ? m_ctx.dm.workDir() : m_ctx.session.workDir, progress);
}

DataCheck::Result DataCheck::check(const QString& workDir, const Progress& progress)
{
    Result result;
    result.outcome = Outcome::Checked;
    const QString base = QString::fromLatin1(store::Database::FileName);
    const auto tell = [&](int done, int total, const QString& what) {
        if (progress)
            progress(done, total, what);
    };
    tell(0, 1, QStringLiteral("Katalog roboczy"));

    const QString mainFile = store::Database::databasePath(workDir);
    DatabaseHealth health;
    if (QFileInfo(mainFile).isFile())
        health = checkDatabaseFile(mainFile, store::Database::WorkingDirectoryMark);
    else
        health = {{QStringLiteral("Brak bazy danych katalogu roboczego.")}, false};
    for (const QString& problem : health.problems)
        result.findings.append({Rule::Storage, 0, QString(), base, 0, problem});
    // An unreadable working-directory database ends the check with only its storage findings,
    // since the register cannot be read.
    if (!health.readable)
        return result;

    store::Database db;
    QList<FundRow> funds;
    try {
        db.open(workDir);
        // Set before the register is read, so no statement of the check can write through this
        // connection.
        db.exec(QStringLiteral("PRAGMA query_only = 1"));
        funds = fundRegister(db);
    } catch (const store::StoreError& e) {
        result.findings.append({Rule::Storage, 0, QString(), base, 0, store::describeStoreError(e)});
        return result;
    }

    // Started before the loop so that the integrity check runs while the funds' ledgers are
    // checked.
    std::future<QHash<int, QStringList>> integrity = integrityOfFunds(db.workDir(), funds);
    QList<CheckFindings> perFund;
    TDM dm(db);
    // One step per fund plus one more: with three funds, progress reports 1, 2 and 3 of 4 for the
    // funds, and 4 of 4 at the end.
    const int total = int(funds.size()) + 1;
    for (int i = 0; i < funds.size(); ++i) {
        const FundRow& row = funds[i];
        tell(i + 1, total, row.name);
        // The fund's `found` refers to this new last element, so each fund's findings stay apart
        // until the merge below.
        perFund.append(CheckFindings());
        CheckedFund fund{db, dm, perFund.last(), db.workDir(), row.id, row.name, fundFolderPath(db.workDir(), row.id),
                         row.closedUntil, row.payroll, row.payrollFolder, row.installmentCode};
        // Counted even when its storage is unsound.
        ++result.funds;
        if (!fundStorageSound(fund))
            continue;
        // A damaged file is read as far as it goes: what it holds may be checked all the same.
        try {
            dm.pointAtFund(fund.folder, QDate::currentDate().year(), QDate::currentDate().month());
            checkLedger(fund);
            checkClosedMonths(fund);
            checkJournal(fund);
            const QString unread = checkPayrollMarks(fund);
            if (!unread.isEmpty())
                result.notChecked << QStringLiteral("Kasa %1: nie sprawdzono rat przekazanych do płac (%2).")
                                         .arg(row.name, unread);
        } catch (const store::StoreError& e) {
            // A store error in any family ends that fund's remaining families but keeps the
            // findings already made.
            fund.add(Rule::Storage, base, 0, store::describeStoreError(e));
        }
        // Reset before the next fund, so the data module and the connection carry nothing of this
        // one.
        dm.pointAtPlainNames();
        db.detach(fund.folder);
    }
    // Each fund's findings after what the integrity check says of its file.
    const QHash<int, QStringList> damaged = integrity.get();
    for (int i = 0; i < funds.size(); ++i) {
        for (const QString& problem : damaged.value(funds[i].id))
            result.findings.append({Rule::Storage, funds[i].id, funds[i].name, base, 0, problem});
        result.findings << perFund[i];
    }
    tell(total, total, QString());
    return result;
}

} // namespace kzp
