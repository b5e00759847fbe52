// The data check on the large fund (5,000 members, ten years of contributions, loans and
// repayments) with ten years of accounting: a journal of hand documents a year, every month
// posted automatically and closed, every year opened by its opening balance.
#include "FundSize.h"
#include "SyntheticFund.h"

#include "accounting/logic/PostingPlan.h"
#include "accounting/logic/PostingSums.h"
#include "cycle/logic/YearEndBalances.h"
#include "data/FundTables.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "maintenance/logic/DataCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int FirstYear = 2000;
// Fifty accounts with symbols 100-0 to 104-9: k = 23 gives 102-3.
constexpr int Accounts = 50;
constexpr int EntriesPerDocument = 10;

// Writes the accounts, the operation map and then one journal per year, all in a single
// transaction. From the second year, each journal starts with an opening document of the previous
// year's closing balances. Then come the hand documents and one automatic posting document per
// month, planned from that month's sums. The years must be written in order, because each opening
// reads the rows of the year before.
void addJournals(store::Database& db, const QString& folder, int years, int documents)
{
    const store::Tables tables(db);
    store::Transaction tx(db);
    // Accounts go into the working directory's Konta; the operation map below refers to them by
    // Id_Konta 1 to 3.
    store::Statement account = db.prepare("INSERT INTO " + tables.qualified({db.workDir(), kzp::table::Konta})
                                          + " (SymbolKonta, NazwaKonta) VALUES (?, ?)");
    for (int k = 0; k < Accounts; ++k) {
        account.reset();
        account.bindText(1, QStringLiteral("%1-%2").arg(100 + k / 10).arg(k % 10));
        account.bindText(2, QStringLiteral("Konto %1").arg(k));
        account.exec();
    }
    // Loans paid out from the bank, contributions and installments withheld by the payroll.
    db.exec("INSERT INTO " + tables.qualified({folder, kzp::table::OperacjeKonta})
            + " (Operacja, Id_Konta, Strona, Forma) VALUES ('XX', 1, 'WN', '-'), ('XX', 2, 'MA', '-'), "
              "('10', 2, 'WN', '-'), ('10', 3, 'MA', '-'), ('20', 2, 'WN', '-'), ('20', 3, 'MA', '-'), "
              "('30', 2, 'WN', '-'), ('30', 1, 'MA', '-')");
    // For ten years, DataZamkniecia becomes 2009-11-30 (FirstYear + years - 1, November 30).
    db.exec("UPDATE main.kasy SET DataZamkniecia = '" + QDate(FirstYear + years - 1, 11, 30).toString(Qt::ISODate) + "'");

    kzp::TDM dm(db);
    // TDM points at the fund so that PostingSums and plannedEntries below read its tables.
    dm.pointAtFund(folder, FirstYear, 1);
    for (int year = FirstYear; year < FirstYear + years; ++year) {
        kzp::FundTables(db).ensureYearTables(folder, year);
        const QString docs = tables.qualified({folder, kzp::dokTableName(year)});
        const QString entries = tables.qualified({folder, kzp::dokPozTableName(year)});
        store::Statement doc = db.prepare("INSERT INTO " + docs
                                          + " (Rok, Mc, NrDokumentu, IdKoduDokumentu, DataDokumentu, Status, Tresc) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        store::Statement entry = db.prepare("INSERT INTO " + entries
                                            + " (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, Tresc, Status) "
                                              "VALUES (?, ?, ?, ?, ?, 'Zapis', 'A')");
        const auto addDocument = [&](int month, int number, int code, const QDate& date, const QString& status,
                                     const QString& text) {
            doc.reset();
            doc.bindInt(1, year).bindInt(2, month).bindInt(3, number).bindInt(4, code);
            doc.bindText(5, date.toString(Qt::ISODate)).bindText(6, status).bindText(7, text);
            doc.exec();
            return db.lastInsertRowId();
        };
        const auto addEntry = [&](qint64 document, int lp, qint64 accountId, double debit, double credit) {
            entry.reset();
            entry.bindInt(1, document).bindInt(2, lp).bindInt(3, accountId).bindDouble(4, debit).bindDouble(5, credit);
            entry.exec();
        };
        // Only later years get an opening document, with code 0 and number 1. Its entries come
        // from yearEndBalances of the year before, which reads rows already written in this
        // transaction.
        if (year > FirstYear) {
            const qint64 opening = addDocument(1, 1, 0, QDate(year, 1, 1), QStringLiteral("A"), QString());
            int lp = 0;
            for (const kzp::YearEndBalance& line : kzp::yearEndBalances(db, folder, year - 1))
                addEntry(opening, ++lp, line.account, line.debit, line.credit);
        }
        for (int d = 0; d < documents; ++d) {
            // Documents are spread over the months: with 5,000 documents, d = 416 gives 1 + 4992 /
            // 5000 = month 1, and d = 417 gives 1 + 5004 / 5000 = month 2.
            const int month = 1 + d * 12 / documents;
            // Numbers start at 2 because 1 is the opening document; the day 1 + d % 28 is valid in
            // every month.
            const qint64 id = addDocument(month, d + 2, 2, QDate(year, month, 1 + d % 28), QString(), QStringLiteral("Nota"));
            for (int e = 0; e < EntriesPerDocument; e += 2) {
                // Each pair balances: the same amount is debited to one account and credited to
                // the next. For d = 3 and e = 0, 10 + 21 % 500 = 31 goes to accounts 4 and 5.
                const double amount = 10.0 + (d * 7 + e) % 500;
                addEntry(id, e + 1, 1 + (d + e) % Accounts, amount, 0);
                addEntry(id, e + 2, 1 + (d + e + 1) % Accounts, 0, amount);
            }
        }
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1), last(year, month, first.daysInMonth());
            // Each month's posting document is numbered 10000 + month, has code 1, has status A,
            // and is dated on the month's last day.
            const qint64 id = addDocument(month, 10000 + month, 1, last, QStringLiteral("A"),
                                          QStringLiteral("Ksiegowanie miesięczne"));
            int lp = 0;
            // Entries follow the posting plan built from that month's sums: side WN fills the
            // debit, and any other side fills the credit.
            for (const kzp::PlannedEntry& e : kzp::plannedEntries(dm, kzp::PostingSums::read(dm, first, last)))
                addEntry(id, ++lp, e.account.toLongLong(), e.side == QStringLiteral("WN") ? e.amount : 0,
                         e.side == QStringLiteral("WN") ? 0 : e.amount);
        }
    }
    tx.commit();
}

struct Books {
    QTemporaryDir dir;
    Books()
    {
        store::Database db;
        db.open(dir.path());
        const QString folder = bench::makeSyntheticFund(db, dir.path());
        // The number of years comes from the size's months: 120 months gives 10 years.
        addJournals(db, folder, bench::fundSize().contributionMonths / 12, bench::fundSize().documents);
    }
};

Books& books()
{
    // Built on the first call, before the timed loop.
    static Books instance;
    return instance;
}

void DataCheckOfTheWholeWorkingDirectory(benchmark::State& state)
{
    Books& b = books();
    kzp::DataCheck::Result result;
    // Each iteration checks the whole working directory; only the last result is reported.
    for (auto _ : state)
        result = kzp::DataCheck::check(b.dir.path());
    state.counters["findings"] = double(result.findings.size());
    state.counters["funds"] = result.funds;
    // Any finding fails the run, with the first finding's text as the message.
    if (!result.findings.isEmpty())
        state.SkipWithError(qPrintable(result.findings.first().text));
}
// Process CPU time across all threads is measured as well, while wall time is the time reported.
BENCHMARK(DataCheckOfTheWholeWorkingDirectory)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
