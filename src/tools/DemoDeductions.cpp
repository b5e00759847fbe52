/*
 * Builds each fund's record of last month's deductions, walking the funds cursor one fund at a
 * time. Inside one transaction per fund, writeLastMonth copies last month's repayments, and for a
 * fund without payroll its contributions, into that month's ledger table. A payroll fund then gets
 * its payroll folder with a BAZA.DBF of pay rows. A fund without payroll gets three members who
 * joined this month. Only after the commit is a fund without payroll handed to registerDemoMonth.
 * All helpers use the last day of a month as "the month", so rows are matched by equality with
 * that date.
 */
#include "tools/DemoDeductions.h"

#include "data/FundTables.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "tools/DemoRegistration.h"
#include "xbase/Table.h"

#include <QDir>

namespace kzp::demo {

namespace {

// BAZA.DBF as the payroll keeps it: the six columns the export fills and the payroll's own.
const QList<xbase::FieldSpec> PayrollColumns{
    {"B_NRP", 'N', 6},   {"B_KS", 'C', 1},    {"B_NRS", 'C', 5},    {"B_DATWO", 'D', 8}, {"B_DATWD", 'D', 8},
    {"B_WAR", 'N', 10, 2}, {"B_NRL", 'N', 4}, {"B_OPIS", 'C', 30}, {"B_WPROW", 'C', 10},
};

// Keeps year and month and moves to the month's last day; any day of a 30-day month gives day 30.
QDate monthEnd(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The payroll's own rows of last month for the fund's members: pay and a bonus.
void writePayrollTable(store::Database& db, const QString& membersTable, const QString& path, const QDate& month)
{
    // The file is created with the payroll's columns and then opened to append rows.
    xbase::Table::create(path, PayrollColumns);
    xbase::Table t(path, {true, true});
    // Members are read in employee-number order, so the rows and the amounts that depend on the
    // counter n come out the same on every run.
    store::Statement q = db.prepare(QStringLiteral("SELECT \"NrPracownika\" FROM %1 ORDER BY \"NrPracownika\"").arg(membersTable));
    int n = 0;
    while (q.step()) {
        const qint64 number = q.int64(0);
        // Two rows per member. The counter cycles through 11 pay levels and 4 bonus levels: the
        // third member (n = 2) gets 3200 + 74 = 3274 and 250 + 30 = 280.
        for (const auto& [code, text, amount] :
             {std::tuple{"100", "Wynagrodzenie zasadnicze", 3200.0 + 37 * (n % 11)},
              std::tuple{"210", "Premia uznaniowa - dział", 250.0 + 15 * (n % 4)}}) {
            const qint64 row = t.appendRow();
            t.setInteger(row, "B_NRP", number);
            t.setText(row, "B_KS", "W");
            t.setText(row, "B_NRS", code);
            t.setDate(row, "B_DATWO", month);
            t.setDate(row, "B_DATWD", month);
            t.setNumber(row, "B_WAR", amount);
            t.setInteger(row, "B_NRL", month.month());
            t.setText(row, "B_OPIS", QString::fromUtf8(text));
            t.setText(row, "B_WPROW", QStringLiteral("KADRY"));
        }
        // n counts members, not rows, so both rows of a member use the same n.
        ++n;
    }
    t.close();
}

// Last month's deductions as the month's ledger rows show them: the installments and, in a fund
// without payroll, the contributions, with the status the cycle gave them.
void writeLastMonth(store::Database& db, const QString& folder, const QDate& month, bool payroll)
{
    // The month's ledger table must exist before its qualified name is used and rows are inserted
    // into it.
    FundTables(db).ensureMonthTable(folder, month.year(), month.month());
    const store::Tables tables(db);
    const QString potr = tables.qualified({folder, potrTableName(month.year(), month.month())});
    const QString members = tables.qualified({folder, table::Czlonkowie});
    const QString loans = tables.qualified({folder, table::Pozyczki});
    const QString repayments = tables.qualified({folder, table::Raty});
    const QString contributions = tables.qualified({folder, table::Wplaty});
    // Installments are marked P in a payroll fund and Z otherwise; contributions, written only for
    // a fund without payroll, are always Z.
    const QString status = payroll ? QStringLiteral("P") : QStringLiteral("Z");
    // The ledger's name column holds surname, a space and first name, cut to 40 characters.
    const QString name = QStringLiteral("substr(c.\"Nazwisko\" || ' ' || c.\"Imie\", 1, 40)");
    // Each repayment is joined through its loan to the borrower. Only repayments dated exactly on
    // `month`, the last day of the month, become operation '30' rows.
    store::Statement installments = db.prepare(
        QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Nazwisko\", \"NrPracownika\", \"DataOperacji\", "
                       "\"Kwota\", \"Operacja\", \"Status\") SELECT c.\"IdentyfikatorPracownika\", %2, "
                       "c.\"NrPracownika\", r.\"DataOperacji\", r.\"Kwota\", '30', ? FROM %3 r JOIN %4 p ON "
                       "p.\"Identyfikator\" = r.\"IdentyfikatorPozyczki\" JOIN %5 c ON c.\"IdentyfikatorPracownika\" = "
                       "p.\"IdentyfikatorPracownika\" WHERE r.\"DataOperacji\" = ? ORDER BY c.\"Nazwisko\"")
            .arg(potr, name, repayments, loans, members));
    installments.bindText(1, status);
    installments.bind(2, month);
    installments.exec();
    // A payroll fund's ledger gets only the installments; its contributions are not copied.
    if (payroll)
        return;
    // Contributions of operation '20' dated on the month's last day, in surname order like the
    // installments.
    store::Statement monthly = db.prepare(
        QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"Nazwisko\", \"NrPracownika\", \"DataOperacji\", "
                       "\"Kwota\", \"Operacja\", \"Status\") SELECT c.\"IdentyfikatorPracownika\", %2, "
                       "c.\"NrPracownika\", w.\"DataOperacji\", w.\"Kwota\", '20', 'Z' FROM %3 w JOIN %4 c ON "
                       "c.\"IdentyfikatorPracownika\" = w.\"IdentyfikatorPracownika\" WHERE w.\"Operacja\" = '20' "
                       "AND w.\"DataOperacji\" = ? ORDER BY c.\"Nazwisko\"")
            .arg(potr, name, contributions, members));
    monthly.bind(1, month);
    monthly.exec();
}

// Members who joined the housing fund this month: no entry fee yet, one of them suspended and one
// with a contribution of his own.
void addNewMembers(store::Database& db, const QString& folder, const QDate& today)
{
    // The fund's members table, qualified for this fund's folder.
    const QString members = store::Tables(db).qualified({folder, table::Czlonkowie});
    struct Newcomer {
        const char* surname;
        const char* name;
        int number;
        double own;
        bool suspended;
    };
    // Only the second newcomer has a contribution of his own (40.0); only the third is suspended.
    const Newcomer newcomers[] = {{"Żurawska", "Helena", 2101, 0.0, false},
                                  {"Śliwiński", "Jerzy", 2102, 40.0, false},
                                  {"Górecka", "Łucja", 2103, 0.0, true}};
    // PracownikWlasny 1, department 2 and KtoZmienil 1 are fixed in the SQL; only the seven
    // placeholders change per newcomer.
    store::Statement q = db.prepare(QStringLiteral("INSERT INTO %1 (\"Nazwisko\", \"Imie\", \"NrPracownika\", "
                                                   "\"PracownikWlasny\", \"IdentyfikatorDzialu\", \"DataWpisuDoKasy\", "
                                                   "\"DataZawieszeniaOd\", \"DataZawieszeniaDo\", \"InnaKwotaSkladki\", "
                                                   "\"KtoZmienil\") VALUES (?, ?, ?, 1, 2, ?, ?, ?, ?, 1)")
                                        .arg(members));
    for (const Newcomer& n : newcomers) {
        // The one prepared statement is reset before each newcomer's values are bound again.
        q.reset();
        q.bindText(1, QString::fromUtf8(n.surname));
        q.bindText(2, QString::fromUtf8(n.name));
        q.bindInt(3, n.number);
        // Every newcomer joined on the first day of today's month.
        q.bind(4, QDate(today.year(), today.month(), 1));
        // A suspension runs from the first of this month to the last day of the month two months
        // on; with today in month M it ends on the last day of M + 2. An empty QVariant leaves
        // both dates empty for the others.
        q.bind(5, n.suspended ? QVariant(QDate(today.year(), today.month(), 1)) : QVariant());
        q.bind(6, n.suspended ? QVariant(monthEnd(today.addMonths(2))) : QVariant());
        q.bindDouble(7, n.own);
        q.exec();
    }
}

} // namespace

void addDemoDeductions(store::Database& db, TDM& dm, const QDate& today)
{
    // The last day of the previous month, whatever today's day is; this is the date the ledger
    // queries compare against.
    const QDate lastMonth = monthEnd(today.addMonths(-1));
    const QString workDir = db.workDir();
    store::Cursor& funds = dm.TKasy;
    // The cursor is refreshed before the walk so it shows the funds as they are in the database.
    funds.refresh();
    for (funds.first(); !funds.eof(); funds.next()) {
        const QString folder = fundFolderPath(workDir, funds.field("Identyfikator").asInt());
        const bool payroll = funds.field("CzyPlace").asBool();
        // Each fund's ledger rows, payroll file or new members are committed together.
        store::Transaction tx(db);
        writeLastMonth(db, folder, lastMonth, payroll);
        if (payroll) {
            // SciezkaPlac is resolved against the working directory and the folder is created if
            // missing, before BAZA.DBF is written in it.
            const QString payrollFolder = QDir(workDir).absoluteFilePath(funds.field("SciezkaPlac").asString());
            QDir().mkpath(payrollFolder);
            writePayrollTable(db, store::Tables(db).qualified({folder, table::Czlonkowie}),
                              QDir(payrollFolder).filePath(QStringLiteral("BAZA.DBF")), lastMonth);
        } else {
            addNewMembers(db, folder, today);
        }
        // The commit comes before the registration, so the registration runs outside this fund's
        // transaction.
        tx.commit();
        // The fund without payroll shows last month registered: by the registration itself.
        if (!payroll)
            registerDemoMonth(dm, folder, lastMonth);
    }
}

} // namespace kzp::demo
