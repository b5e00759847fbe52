// The data check on the demo's books: clean as the program leaves them, and each rule broken on
// purpose in a copy is found where it was broken, and nothing else is.
#include "support/ScriptedDialogs.h"

#include "accounting/logic/MonthlyPosting.h"
#include "cycle/logic/MonthClosing.h"
#include "data/AccountingRules.h"
#include "data/FundOpening.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "maintenance/logic/DataCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "tools/DemoData.h"
#include "xbase/FileNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kzp::test {
namespace {

using Rule = CheckFinding::Rule;

// The demo of 2026-12-11 after the clerk's month-end and year-end: November posted and closed in
// both funds, then December closed, which opens 2027 with the balances of 2026.
struct ClosedDemo {
    QTemporaryDir dir;
    CheckFindings demoFindings; // of the demo as made, before the clerk's work
    // Empty when every step succeeded. Otherwise it holds the failed step and the dialog texts,
    // and every test checks it before using the demo.
    QString failure;

    ClosedDemo()
    {
        // The demo is checked as made, before any posting, so demoFindings describes the untouched
        // data.
        demo::makeDemoWorkingDirectory(dir.path(), QDate(2026, 12, 11));
        demoFindings = DataCheck::check(dir.path()).findings;

        store::Database db;
        db.open(dir.path());
        TDM dm(db);
        dm.openSharedCursors();
        Session session;
        session.workDir = dir.path();
        session.processingDate = DateTriple::fromValues(2026, 11, 30);
        // Every right is granted, so no step stops on a missing permission.
        for (bool& right : session.currentUser.rights)
            right = true;
        ScriptedDialogs dialogs;
        RuleContext ctx{dm, session, dialogs, {}};
        // The returned value is held in a local until the constructor ends, so it lives while
        // every fund is worked on.
        const auto rules = installAccountingRules(ctx);
        // The loop runs over the shared TKasy cursor. locate puts the cursor back on the saved
        // fund before next(), so the loop continues from the right row even if the work moved it.
        for (dm.TKasy.first(); !dm.TKasy.eof(); dm.TKasy.next()) {
            const int fund = dm.TKasy.field("Identyfikator").asInt();
            failure = monthAndYearEnd(ctx);
            // The first failure ends the constructor, and any later funds are left unprocessed.
            if (!failure.isEmpty())
                return;
            dm.TKasy.locate("Identyfikator", {fund});
        }
    }
    // Posts November and closes November and December in the open fund; answers what went wrong.
    static QString monthAndYearEnd(RuleContext& ctx)
    {
        // The cast is valid only because the constructor builds ctx with a ScriptedDialogs.
        auto& dialogs = static_cast<ScriptedDialogs&>(ctx.dialogs);
        const auto failed = [&](const char* step) {
            return QString::fromLatin1(step) + QStringLiteral(": ") + dialogs.texts().join(QLatin1Char('|'));
        };
        if (!FundOpening(ctx).open())
            return failed("opening");
        dialogs.answer(Dialogs::Ok);
        if (MonthlyPosting(ctx).run(QDate(2026, 11, 30)).outcome != MonthlyPosting::Outcome::Posted)
            return failed("posting");
        // Each close() takes the fund one month further, first November and then December.
        for (int month = 0; month < 2; ++month)
            if (!MonthClosing(ctx).close())
                return failed("closing");
        return QString();
    }
};
// Built once, on the first call, and shared by every test in the program. Tests must copy it
// through Books before changing anything.
ClosedDemo& closedDemo()
{
    static ClosedDemo instance;
    return instance;
}

void copyTree(const QString& from, const QString& to)
{
    // Only files are listed, hidden ones included, through all subfolders. Folders are recreated
    // from each file's path, so empty folders are not copied.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A copy of the closed demo to break one rule in, with the SQL the breaking needs.
class Books {
public:
    // Each Books is a private copy in its own temporary folder, so a broken rule never reaches the
    // shared demo or another case.
    Books() { copyTree(closedDemo().dir.path(), m_dir.path()); }

    QString workDir() const { return m_dir.path(); }
    QString databaseOf(int fund) const
    {
        // Fund 0 means the working directory's own database. Any other number means that fund's
        // folder.
        return store::Database::databasePath(fund == 0 ? workDir() : fundFolderPath(workDir(), fund));
    }

    // Runs statements straight on a database file, past every rule of the program.
    void raw(int fund, const QString& sql) const
    {
        // Each call opens its own sqlite3 connection and closes it again, so the change is in the
        // file before DataCheck reads it. sqlite3_exec runs every statement in the text, so one
        // call can carry several statements.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databaseOf(fund)).constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        // The error text is copied before sqlite3_free releases it. It is null when every
        // statement succeeded.
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        // The connection is closed before the assertion, because a failed ASSERT_EQ returns from
        // the method at once.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message.toStdString() << "\n" << sql.toStdString();
    }
    // The first column of the first row of a query on the fund's database.
    QVariant value(int fund, const QString& sql) const
    {
        sqlite3* db = nullptr;
        // Opened read-only. A failed open or prepare leaves result as an invalid QVariant, which
        // number() turns into 0.
        sqlite3_open_v2(QFile::encodeName(databaseOf(fund)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        QVariant result;
        // Only the first row is read. A text column becomes a QString, and anything else is read
        // as a 64-bit integer, so NULL gives 0 and a real number is truncated.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = sqlite3_column_type(st, 0) == SQLITE_TEXT
                         ? QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))))
                         : QVariant(sqlite3_column_int64(st, 0));
        // sqlite3_finalize does nothing when given a null statement, which is what a failed
        // prepare leaves.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return result;
    }
    qint64 number(int fund, const QString& sql) const { return value(fund, sql).toLongLong(); }

    // Rewrites a row of `table` behind the back of one of its indexes: the index forgets the
    // change, as in a file damaged by a failing disk.
    void changeBehindIndex(int fund, const QString& index, const QString& update) const
    {
        // Saves the index's schema row, deletes it with writable_schema on so the update no longer
        // maintains that index, runs the update, and then puts the row back. The index pages then
        // disagree with the table. Each step opens a new connection, so each one reads the schema
        // as the step before left it.
        raw(fund, QStringLiteral("CREATE TABLE saved AS SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master "
                                 "WHERE name = '%1'").arg(index));
        raw(fund, QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE name = '%1'; "
                                 "PRAGMA writable_schema = OFF;").arg(index));
        raw(fund, update);
        raw(fund, QStringLiteral("PRAGMA writable_schema = ON; INSERT INTO sqlite_master SELECT * FROM saved; "
                                 "PRAGMA writable_schema = OFF; DROP TABLE saved;"));
    }

private:
    QTemporaryDir m_dir;
};

// A finding reduced to what identifies it: rule, fund (0 for the working directory), table and row
// id. The defaulted == lets whole lists be compared.
struct Expected {
    Rule rule;
    int fund;
    QString table;
    qint64 row;
    bool operator==(const Expected&) const = default;
};

// Lets gtest print Expected values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Expected& e)
{
    return out << CheckFinding::code(e.rule).toStdString() << " kasa " << e.fund << " " << e.table.toStdString() << " "
               << e.row;
}

// Keeps the findings in the order DataCheck reports them, so every expected list must follow that
// order.
QList<Expected> found(const CheckFindings& findings)
{
    QList<Expected> result;
    for (const CheckFinding& f : findings)
        result.append({f.rule, f.fundId, f.table, f.row});
    return result;
}

std::string describe(const CheckFindings& findings)
{
    std::string text;
    for (const CheckFinding& f : findings)
        text += "  " + QString::number(f.fundId).toStdString() + " " + f.table.toStdString() + " "
                + std::to_string(f.row) + ": " + f.text.toStdString() + "\n";
    return text;
}

// %1 takes an account id. The query gives that account's entry in the 2027 document with document
// code 0, which the cases below expect as the OpeningBalance finding.
const QString OpeningEntry = QStringLiteral(
    "SELECT p.Id FROM DokPoz2027 p JOIN Dok2027 d ON d.ID = p.IdDokumentu WHERE d.IdKoduDokumentu = 0 AND p.IdKonta = %1");
// A hand document of 2026 and one of its debit entries.
const QString HandEntry = QStringLiteral(
    "SELECT p.Id FROM DokPoz2026 p JOIN Dok2026 d ON d.ID = p.IdDokumentu "
    "WHERE d.IdKoduDokumentu NOT IN (0, 1) AND p.KwotaWN > 0 ORDER BY p.Id LIMIT 1");

// The demo must give no finding both as made and after the month-end and year-end, and both funds
// must be counted.
TEST(DataCheck, TheDemosBooksAreCleanAsMadeAndAfterTheMonthAndYearEnd)
{
    ClosedDemo& demo = closedDemo();
    ASSERT_TRUE(demo.failure.isEmpty()) << demo.failure.toStdString();
    EXPECT_TRUE(demo.demoFindings.isEmpty()) << describe(demo.demoFindings);
    const DataCheck::Result result = DataCheck::check(demo.dir.path());
    EXPECT_EQ(result.funds, 2);
    EXPECT_TRUE(result.findings.isEmpty()) << describe(result.findings);
    EXPECT_TRUE(result.notChecked.isEmpty()) << result.notChecked.join('\n').toStdString();
}

TEST(DataCheck, TellsWhatItCouldNotReachAndHowFarItGot)
{
    ASSERT_TRUE(closedDemo().failure.isEmpty()) << closedDemo().failure.toStdString();
    Books books;
    // The payroll folder without its BAZA.DBF: the installments handed to payroll cannot be checked.
    const QString payroll = books.value(0, "SELECT SciezkaPlac FROM kasy WHERE Identyfikator = 1").toString();
    const QString baza = xbase::findFile(QDir(books.workDir()).absoluteFilePath(payroll), QStringLiteral("BAZA.DBF"));
    ASSERT_TRUE(QFile::remove(baza)) << baza.toStdString();

    QList<int> steps;
    int total = 0;
    // The callback records each done count and the total. Three steps give 0, 1, 2, 3: one call
    // before any work and one after each step.
    const DataCheck::Result result = DataCheck::check(books.workDir(), [&](int done, int of, const QString&) {
        steps << done;
        total = of;
    });
    EXPECT_TRUE(result.findings.isEmpty()) << describe(result.findings);
    // A missing payroll file is not a finding but a single notChecked note about the fund that
    // lost it.
    ASSERT_EQ(result.notChecked.size(), 1);
    EXPECT_TRUE(result.notChecked.first().startsWith(QStringLiteral("Kasa KZP przy ZM Beskid: nie sprawdzono rat")))
        << result.notChecked.first().toStdString();
    // The working directory, each of the two funds, and the end.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(steps, (QList<int>{0, 1, 2, 3}));
}

TEST(DataCheck, FindsEachRuleBrokenWhereItWasBroken)
{
    ASSERT_TRUE(closedDemo().failure.isEmpty()) << closedDemo().failure.toStdString();
    // The file name of every database. Storage findings report it as their table, with row 0.
    const QString base = QString::fromLatin1(store::Database::FileName);
    const struct Case {
        const char* name;
        // Breaks the rule in the books and answers the findings that must come of it.
        std::function<QList<Expected>(const Books&)> breakIt;
    } cases[] = {
        {"working directory's database without our mark",
         [&](const Books& b) {
             // Writes an application_id other than the program's mark straight into the file. Only
             // a Storage finding for that database is expected.
             b.raw(0, "PRAGMA application_id = 7");
             return QList<Expected>{{Rule::Storage, 0, base, 0}};
         }},
        {"fund database without our mark",
         [&](const Books& b) {
             b.raw(2, "PRAGMA application_id = 7");
             return QList<Expected>{{Rule::Storage, 2, base, 0}};
         }},
        {"repayments index out of step with its rows: the loan's balance read through it is wrong",
         [&](const Books& b) {
             // These cases alter rows dated before November. The case that alters a November row
             // is the one that expects ClosedMonthChanged.
             const qint64 repayment = b.number(1, "SELECT Identyfikator FROM RATY WHERE DataOperacji < '2026-11-01' "
                                                  "ORDER BY Identyfikator LIMIT 1");
             const qint64 loan = b.number(1, QStringLiteral("SELECT IdentyfikatorPozyczki FROM RATY WHERE Identyfikator = %1").arg(repayment));
             // The index that holds everything a loan's balance reads: the loan, the row and the amount.
             const QString name = b.value(1, "SELECT il.name FROM pragma_index_list('RATY') il WHERE (SELECT "
                                             "group_concat(name) FROM pragma_index_info(il.name)) = "
                                             "'IdentyfikatorPozyczki,Identyfikator,Kwota'").toString();
             EXPECT_FALSE(name.isEmpty());
             b.changeBehindIndex(1, name, QStringLiteral("UPDATE RATY SET Kwota = Kwota + 10 WHERE Identyfikator = %1").arg(repayment));
             return QList<Expected>{{Rule::Storage, 1, base, 0}, {Rule::LoanBalance, 1, table::Pozyczki, loan}};
         }},
        {"repayment of a loan the fund does not have",
         [&](const Books& b) {
             const qint64 repayment = b.number(1, "SELECT max(Identyfikator) FROM RATY WHERE DataOperacji < '2026-11-01'");
             // The repayment is moved to a loan id the fund lacks. The finding points at the
             // repayment row, not at any loan.
             b.raw(1, QStringLiteral("UPDATE RATY SET IdentyfikatorPozyczki = 999999 WHERE Identyfikator = %1").arg(repayment));
             return QList<Expected>{{Rule::RepaymentWithoutLoan, 1, table::Raty, repayment}};
         }},
        {"loan of a member the fund does not have",
         [&](const Books& b) {
             const qint64 loan = b.number(1, "SELECT min(Identyfikator) FROM POZYCZKI WHERE DataPozyczki < '2026-11-01'");
             b.raw(1, QStringLiteral("UPDATE POZYCZKI SET IdentyfikatorPracownika = 999999 WHERE Identyfikator = %1").arg(loan));
             return QList<Expected>{{Rule::WithoutMember, 1, table::Pozyczki, loan}};
         }},
        {"contribution of a member the fund does not have",
         [&](const Books& b) {
             const qint64 row = b.number(2, "SELECT min(Identyfikator) FROM WPLATY WHERE DataOperacji < '2026-11-01'");
             b.raw(2, QStringLiteral("UPDATE WPLATY SET IdentyfikatorPracownika = 999999 WHERE Identyfikator = %1").arg(row));
             return QList<Expected>{{Rule::WithoutMember, 2, table::Wplaty, row}};
         }},
        {"contribution of a closed and posted month changed afterwards",
         [&](const Books& b) {
             const qint64 row = b.number(2, "SELECT min(Identyfikator) FROM WPLATY WHERE Operacja = '20' "
                                            "AND DataOperacji BETWEEN '2026-11-01' AND '2026-11-30'");
             // The expected finding names the November posting document in the year's document
             // table, not the changed contribution row.
             const qint64 posting = b.number(2, "SELECT ID FROM Dok2026 WHERE IdKoduDokumentu = 1 AND Mc = 11");
             b.raw(2, QStringLiteral("UPDATE WPLATY SET Kwota = Kwota + 5 WHERE Identyfikator = %1").arg(row));
             return QList<Expected>{{Rule::ClosedMonthChanged, 2, dokTableName(2026), posting}};
         }},
        {"document whose debit is not its credit (and the next year's opening balance with it)",
         [&](const Books& b) {
             // One extra unit on a debit unbalances the document. The year was closed with the old
             // amount, so the 2027 opening entry for the same account must be reported too.
             const qint64 entry = b.number(1, HandEntry);
             const qint64 document = b.number(1, QStringLiteral("SELECT IdDokumentu FROM DokPoz2026 WHERE Id = %1").arg(entry));
             const qint64 account = b.number(1, QStringLiteral("SELECT IdKonta FROM DokPoz2026 WHERE Id = %1").arg(entry));
             b.raw(1, QStringLiteral("UPDATE DokPoz2026 SET KwotaWN = KwotaWN + 1 WHERE Id = %1").arg(entry));
             return QList<Expected>{{Rule::DocumentUnbalanced, 1, dokTableName(2026), document},
                                    {Rule::OpeningBalance, 1, dokPozTableName(2027), b.number(1, OpeningEntry.arg(account))}};
         }},
        {"entry on an account that is not in the chart (its balance leaves the opening balance)",
         [&](const Books& b) {
             const qint64 entry = b.number(1, HandEntry);
             const qint64 account = b.number(1, QStringLiteral("SELECT IdKonta FROM DokPoz2026 WHERE Id = %1").arg(entry));
             // The entry keeps its amount but leaves its account, so the old account's 2026
             // balance no longer matches its 2027 opening entry.
             b.raw(1, QStringLiteral("UPDATE DokPoz2026 SET IdKonta = 99999 WHERE Id = %1").arg(entry));
             return QList<Expected>{{Rule::EntryWithoutAccount, 1, dokPozTableName(2026), entry},
                                    {Rule::OpeningBalance, 1, dokPozTableName(2027), b.number(1, OpeningEntry.arg(account))}};
         }},
        {"opening balance that is not last year's closing balance",
         [&](const Books& b) {
             const qint64 first = b.number(2, "SELECT min(Id) FROM DokPoz2027");
             const qint64 last = b.number(2, "SELECT max(Id) FROM DokPoz2027");
             // Still balanced: the debit of one account and the credit of another grow alike.
             b.raw(2, QStringLiteral("UPDATE DokPoz2027 SET KwotaWN = KwotaWN + 10 WHERE Id = %1; "
                                     "UPDATE DokPoz2027 SET KwotaMA = KwotaMA + 10 WHERE Id = %2").arg(first).arg(last));
             // Both changed entries are reported: the lowest and the highest ids among fund 2's
             // entries for 2027.
             return QList<Expected>{{Rule::OpeningBalance, 2, dokPozTableName(2027), first},
                                    {Rule::OpeningBalance, 2, dokPozTableName(2027), last}};
         }},
        {"installment marked as handed to payroll that the payroll file does not hold",
         [&](const Books& b) {
             // The row keeps its payroll mark, but its member number no longer matches anything in
             // the payroll file.
             const qint64 row = b.number(1, "SELECT min(Identyfikator) FROM POTR202611 WHERE Status = 'P' AND Operacja = '30'");
             b.raw(1, QStringLiteral("UPDATE POTR202611 SET NrPracownika = 99999 WHERE Identyfikator = %1").arg(row));
             return QList<Expected>{{Rule::PayrollMark, 1, potrTableName(2026, 11), row}};
         }},
    };
    // Every case gets a fresh Books copy, so no case sees another's damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Books books;
        const QList<Expected> expected = c.breakIt(books);
        const DataCheck::Result result = DataCheck::check(books.workDir());
        // The whole list must equal the expected one, in order, so a case that causes an extra
        // finding fails as well.
        EXPECT_EQ(found(result.findings), expected) << describe(result.findings);
    }
}

} // namespace
} // namespace kzp::test
