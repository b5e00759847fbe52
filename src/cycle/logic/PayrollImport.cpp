/*
 * Books a month's withheld amounts from the payroll's KART or LIS files into the fund's
 * contributions and repayments tables. `run` first checks the update right, asks before repeating
 * the month recorded as last imported, refuses a month ending on or before the closing date, and
 * reads every row through payrollFiles. Inside one transaction it then deletes the month's
 * status-"P" rows, books each row through `Booking`, and stores RokImportu/McImportu on the fund.
 * Notes about single files and rows are collected during the run and shown as one list after it,
 * followed by the summary of sums.
 */
#include "cycle/logic/PayrollImport.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "cycle/logic/MemberLoans.h"
#include "common/MonthNames.h"
#include "data/BatchModes.h"
#include "data/MemberLeaving.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "xbase/Error.h"
#include "xbase/FileNames.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace kzp {

namespace {

// The sums in the shortest general form, as they add up.
QString sumText(double sum)
{
    // 'g' with 15 significant digits hides the noise of summed doubles and drops trailing zeros,
    // and the decimal point becomes a comma. For example, 0.1 + 0.2 prints as "0,3" and 1234.50 as
    // "1234,5".
    return QString::number(sum, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The writing side of one import, inside its transaction: members by employee number, each
// member's loans with their balances as this import changes them, and the two inserts.
class Booking {
public:
    // Both inserts are prepared once and reused for every row. The contribution insert takes its
    // operation code as a parameter ("10" or "20"), the repayment insert fixes "30", and both fix
    // the status "P". Every row is dated `day`, the month's last day.
    Booking(TDM& dm, const QDate& day)
        : m_db(dm.database()), m_day(day), m_loans(dm),
          m_contribution(m_db.prepare(
              QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"DataOperacji\", \"Operacja\", "
                             "\"NrDokumentu\", \"Kwota\", \"Status\") VALUES (?, ?, ?, ?, ?, 'P')")
                  .arg(store::Tables(m_db).qualified(dm.TWplatyRob.table())))),
          m_repayment(m_db.prepare(
              QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPozyczki\", \"DataOperacji\", \"Operacja\", "
                             "\"NrDokumentu\", \"Kwota\", \"Status\") VALUES (?, ?, '30', ?, ?, 'P')")
                  .arg(store::Tables(m_db).qualified(dm.TRatyRob.table()))))
    {
        // The members of the fund during the month: one who left in the month or after it still had
        // his contributions and installments withheld in it. Members without an employee number (0)
        // count as unknown.
        store::Statement q = m_db.prepare(
            QStringLiteral("SELECT \"NrPracownika\", \"IdentyfikatorPracownika\" FROM %1 WHERE \"NrPracownika\" > 0 AND %2")
                .arg(store::Tables(m_db).qualified(dm.TCzlonkowie.table()), leaving::memberOnSql(QStringLiteral("?1"))));
        // The leaving condition refers to its date as ?1. It gets the month's first day, although
        // the rows are dated with the last day.
        q.bind(1, QDate(day.year(), day.month(), 1));
        // QHash::insert replaces, so if two members share an employee number, the last one the
        // query returns wins.
        while (q.step())
            m_members.insert(q.int64(0), int(q.int64(1)));
    }

    // 0 stands for "no member with this employee number". `run` treats it as an unknown employee.
    int member(qint64 employee) const { return m_members.value(employee, 0); }

    // 0 means the member has no loan to take the installment. `run` checks for it before booking.
    int loan(int member) const { return m_loans.loanForInstallment(member); }

    void contribution(int member, const QString& operation, const QString& document, double amount)
    {
        // `reset` lets the same prepared statement run again for the next row. The bind positions
        // follow the placeholder order of the insert.
        m_contribution.reset();
        m_contribution.bindInt(1, member);
        m_contribution.bind(2, m_day);
        m_contribution.bindText(3, operation);
        m_contribution.bindText(4, document);
        m_contribution.bindDouble(5, amount);
        m_contribution.exec();
    }

    void repayment(int loan, const QString& document, double amount)
    {
        m_repayment.reset();
        m_repayment.bindInt(1, loan);
        m_repayment.bind(2, m_day);
        m_repayment.bindText(3, document);
        m_repayment.bindDouble(4, amount);
        m_repayment.exec();
        // Booked only after the insert succeeded, so a later installment of the same member sees
        // balances that already include this one. A failed insert leaves the balances untouched.
        m_loans.book(loan, amount);
    }

private:
    store::Database& m_db;
    QDate m_day;
    MemberLoans m_loans;
    QHash<qint64, int> m_members;
    store::Statement m_contribution;
    store::Statement m_repayment;
};

// Removes the month's rows of one status from the contributions and the repayments table,
// without the ledger's record rules. Rows without a date stay.
void removeMonth(TDM& dm, int year, int month, const QString& status)
{
    // BETWEEN includes both the first and the last day. A row with no date matches no comparison,
    // so it is never deleted.
    store::Database& db = dm.database();
    const store::Tables tables(db);
    const QDate first(year, month, 1);
    for (const store::Cursor* c : {&dm.TWplatyRob, &dm.TRatyRob}) {
        store::Statement q = db.prepare(
            QStringLiteral("DELETE FROM %1 WHERE \"DataOperacji\" BETWEEN ? AND ? AND \"Status\" = ?")
                .arg(tables.qualified(c->table())));
        q.bind(1, first);
        q.bind(2, QDate(year, month, first.daysInMonth()));
        q.bindText(3, status);
        q.exec();
    }
}

} // namespace

QString PayrollImport::payrollFolder() const
{
    return payrollFolderOf(m_ctx.dm, m_ctx.session);
}

QString PayrollImport::payrollFolderOf(TDM& dm, const Session& session)
{
    // An empty SciezkaPlac resolves to the working directory itself. An absolute path is kept as
    // it is by `absoluteFilePath`, and backslashes are turned into slashes first so Windows-style
    // paths resolve.
    QString folder = dm.TKasy.field("SciezkaPlac").asString().trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The session's working directory wins, and the data module's is used only when the session
    // has none.
    const QString workDir = session.workDir.isEmpty() ? dm.workDir() : session.workDir;
    return QDir(workDir).absoluteFilePath(folder);
}

QString PayrollImport::summaryText(const Result& r)
{
    return QStringLiteral("\nWpisowe :") + sumText(r.entryFees) + QStringLiteral("\nSkładki : ") + sumText(r.contributions)
           + QStringLiteral("\nRaty    :") + sumText(r.installments)
           + QStringLiteral("\n-----------------------------------------------------------------");
}

QString PayrollImport::unknownEmployeeText(const QString& employee)
{
    return QStringLiteral(" Brak w Kasie pracownika  o numerze : ") + employee
           + QStringLiteral("\nWplaty tego pracownika nie zostaną przeimportowane");
}

QString PayrollImport::noLoanText(const QString& employee)
{
    return QStringLiteral(" Brak dopisanej pożyczki dla pracownika o numerze: ") + employee
           + QStringLiteral("\nRaty tego pracownika nie zostaną przeimportowane");
}

QString PayrollImport::badAmountText(const WithheldRow& row)
{
    // `row.record` is 1-based (`rowOf` adds one), matching the numbering a user sees in the file.
    return QStringLiteral("W pliku %1, rekord %2: kwota „%3” pracownika o numerze %4 nie jest liczbą.\n"
                          "Ta pozycja nie zostanie przeimportowana")
        .arg(QDir::toNativeSeparators(row.file))
        .arg(row.record)
        .arg(row.amountText, row.employeeText);
}

QString PayrollImport::noFilesText(const QString& folder, int year, int month)
{
    // The month is zero-padded (6 becomes "06") so the message shows the same pattern that
    // `lisPattern` searches for.
    return QStringLiteral("W folderze %1 nie ma list płac (LIS%2*.DBF) za miesiąc %3 %4.\n"
                          "Nic nie zostało zaimportowane, miesiąc nie został zapisany jako importowany !!!")
        .arg(QDir::toNativeSeparators(folder))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(monthName(month))
        .arg(year);
}

PayrollImport::Result PayrollImport::run(Source source, int year, int month, const Progress& progress)
{
    Result result;
    TDM& dm = m_ctx.dm;
    Dialogs& dialogs = m_ctx.dialogs;
    store::Cursor& fund = dm.TKasy;

    // Without the right, the default Result (done false) is returned with nothing read.
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs))
        return result;
    // The question is asked only when both year and month equal the recorded import. Declining
    // shows `Declined` and changes nothing.
    if (fund.field("RokImportu").asInt() == year && fund.field("McImportu").asInt() == month
        && !dialogs.askYesNo(RepeatQuestion, RepeatCaption, Dialogs::Yes, Dialogs::Icon::Question)) {
        dialogs.error(Declined);
        return result;
    }
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    const QDate closed = fund.field("DataZamkniecia").asDate();
    // Only a closing date on or after the month's last day blocks the import. For example, closing
    // 2003-06-15 still allows June, whose last day is 06-30.
    if (closed.isValid() && closed >= last) {
        dialogs.error(ClosedMonth);
        return result;
    }

    // What one run has to say about single files and rows, shown together in one list.
    QList<Dialogs::Message> notes;
    const auto note = [&notes](const QString& text, const QString& caption) {
        notes.append({text, caption, Dialogs::Icon::Error, Dialogs::Ok, Dialogs::Ok});
    };
    // Shows the collected notes and clears them, so a later call on another path never shows them
    // twice.
    const auto showNotes = [&] {
        if (!notes.isEmpty())
            dialogs.showList(RowCaption, notes);
        notes.clear();
    };

    // Everything is read before anything changes: a missing or damaged file keeps the previous import.
    const QString folder = payrollFolder();
    QVector<WithheldRow> rows;
    try {
        if (source == Source::Kart) {
            const QString path = xbase::findFile(folder, payrollFiles::kartName(year, month));
            const QFileInfo info(path);
            // An existing path that is not a plain payroll file (a directory, device, or link
            // leading out of the folder) is refused as damaged.
            if (info.exists() && !payrollFiles::isPlainFile(path)) {
                dialogs.error(payrollFiles::notPlainFileText(path) + NothingImported, DamagedCaption);
                return result;
            }
            // Only a path that does not exist gets here, since any existing non-plain path was
            // refused above.
            if (!info.isFile()) {
                dialogs.show({NoKart, QDir::toNativeSeparators(path), Dialogs::Icon::Error, Dialogs::Ok});
                return result;
            }
            // A damaged KART file throws an xbase::Error, which is caught below before any change
            // is made.
            rows = payrollFiles::readKart(path, month);
            result.files = 1;
        } else {
            MonthLists lists = payrollFiles::readMonthLists(folder, year, month);
            // Files skipped while listing (not plain, or repeating a list) are reported but do not
            // stop the import.
            for (const QString& text : lists.skipped)
                note(text, RowCaption);
            rows = std::move(lists.rows);
            result.files = lists.files;
        }
    } catch (const xbase::Error& e) {
        // Notes gathered before the failure are shown first, so skipped files are still reported.
        showNotes();
        dialogs.error(e.message() + NothingImported, DamagedCaption);
        return result;
    }
    // Only the LIS path can reach zero: KART sets one file or has returned already.
    if (result.files == 0) {
        // Recording the month as imported would make the next import start a month later.
        showNotes();
        dialogs.error(noFilesText(folder, year, month), RowCaption);
        return result;
    }

    const ComponentCodes codes = ComponentCodes::ofFund(fund);

    store::Database& db = dm.database();
    {
        store::Transaction tx(db);
        BatchModeGuard batch(m_ctx.batch.payrollImport);
        // The removal runs before `Booking` is built, so whatever `Booking` reads from the tables
        // no longer includes the previous import of the month.
        removeMonth(dm, year, month, QStringLiteral("P"));
        Booking booking(dm, last);
        int n = 0;
        for (const WithheldRow& row : rows) {
            // `n` is tested before it is incremented, so progress is reported at rows 0, 256, 512
            // and so on.
            if (progress && n % 256 == 0)
                progress(n, int(rows.size()));
            ++n;
            const bool entryFee = codes.isEntryFee(row.code);
            const bool contribution = codes.isContribution(row.code);
            const bool installment = codes.isInstallment(row.code);
            if (!entryFee && !contribution && !installment)
                continue;
            const int member = row.employee ? booking.member(*row.employee) : 0;
            // One row can match more than one component code, and each match is booked separately.
            // For example, if the fund's entry-fee and contribution codes are equal, one row books
            // twice and an unknown employee counts two refusals.
            const int bookings = int(entryFee) + int(contribution) + int(installment);
            if (member == 0) {
                for (int i = 0; i < bookings; ++i)
                    note(unknownEmployeeText(row.employeeText), RowCaption);
                result.refused += bookings;
                continue;
            }
            // An amount that is not a number, non-finite, or too large reads as empty, and the row
            // is refused for every component it matched.
            if (!row.amount) {
                note(badAmountText(row), RowCaption);
                result.refused += bookings;
                continue;
            }
            const double amount = roundMoney(*row.amount, 2);
            // A failed insert is noted and counted while the transaction is still open, and the
            // loop goes on. The boolean result lets only booked amounts enter the sums. If the
            // database dropped the transaction, the exception ends the whole import.
            const auto attempt = [&](const QString& caption, const std::function<void()>& write) {
                try {
                    write();
                    ++result.booked;
                    return true;
                } catch (const store::StoreError& e) {
                    if (!db.inTransaction())
                        throw; // the database gave the whole transaction up
                    note(store::describeStoreError(e), caption);
                    ++result.refused;
                    return false;
                }
            };
            if (entryFee && attempt(ContributionErrorCaption, [&] { booking.contribution(member, "10", row.document, amount); }))
                result.entryFees += amount;
            if (contribution
                && attempt(ContributionErrorCaption, [&] { booking.contribution(member, "20", row.document, amount); }))
                result.contributions += amount;
            if (installment) {
                // The loan is looked up per row, after earlier repayments of this run were booked
                // into `MemberLoans`.
                const int loan = booking.loan(member);
                if (loan == 0) {
                    note(noLoanText(row.employeeText), RowCaption);
                    ++result.refused;
                } else if (attempt(InstallmentErrorCaption, [&] { booking.repayment(loan, row.document, amount); })) {
                    result.installments += amount;
                }
            }
        }
        if (progress)
            progress(int(rows.size()), int(rows.size()));
        try {
            fund.edit();
            fund.setValue("RokImportu", year);
            fund.setValue("McImportu", month);
            fund.post();
        } catch (...) {
            fund.cancel();
            throw;
        }
        tx.commit();
        db.noteWrite();
    }
    // `done` is set only after the commit.
    result.done = true;
    // The tables were written through the database, not through these cursors, so open cursors are
    // refreshed to show the new rows.
    for (store::Cursor* c : {&dm.TWplaty, &dm.TWplatyRob, &dm.TRaty, &dm.TRatyRob, &dm.TCzlonkowie, &dm.TPozyczki})
        if (c->isOpen())
            c->refresh();
    showNotes();
    dialogs.information(summaryText(result), SummaryCaption);
    return result;
}

} // namespace kzp
