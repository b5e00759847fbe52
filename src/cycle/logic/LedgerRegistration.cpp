/*
 * Turns the month's deductions into ledger rows. refused() runs the checks and questions in order:
 * rights, payroll fund, closed month, empty table, repeat registration, confirmation. run() then
 * works inside one transaction. It removes the previous registration's rows and reads every
 * deduction. Each installment (30) goes to the repayments table against a loan picked by
 * MemberLoans, and each contribution (20) or entry fee (10) goes to the contributions table. Every
 * registered row is marked Z, and the fund records the registered year and month. After the commit
 * it refreshes the open views and shows the sums.
 */
#include "cycle/logic/LedgerRegistration.h"

#include "common/Dialogs.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/GeneratedLedgerRows.h"
#include "cycle/logic/MemberLoans.h"
#include "data/BatchModes.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QVector>

namespace kzp {

namespace {

const QString Caption = QStringLiteral("Kontrola operacji.");

// One row of the month's table as run() needs it; rowid is used later to mark the row.
struct Deduction {
    qint64 rowid = 0;
    int member = 0;
    QString name;
    QDate date;
    double amount = 0;
    QString operation;
};

// Takes a table name that is already qualified; the ORDER BY matches the worksheet's own order, so
// rows are registered in the order the clerk sees them.
QVector<Deduction> deductions(store::Database& db, const QString& table)
{
    QVector<Deduction> result;
    store::Statement q = db.prepare(
        QStringLiteral("SELECT rowid, \"IdentyfikatorPracownika\", \"Nazwisko\", \"DataOperacji\", \"Kwota\", "
                       "\"Operacja\" FROM %1 ORDER BY \"Nazwisko\", \"Identyfikator\", \"IdentyfikatorPracownika\"")
            .arg(table));
    while (q.step()) {
        Deduction d;
        d.rowid = q.int64(0);
        d.member = int(q.int64(1));
        d.name = q.text(2);
        // A null date, or text that is not ISO, gives an invalid QDate.
        d.date = q.isNull(3) ? QDate() : QDate::fromString(q.text(3), Qt::ISODate);
        d.amount = q.real(4); // an empty amount (a suspended member) is registered as 0
        // Trimmed so a padded code such as " 30" still matches.
        d.operation = q.text(5).trimmed();
        result << d;
    }
    return result;
}

} // namespace

QString LedgerRegistration::doneText(const Result& r)
{
    // The total is the sum of the three amounts, so skipped rows add nothing to it.
    return Done + QStringLiteral("\n\nPozycji: %1\nRaty    : %2 zł\nSkładki : %3 zł\nWpisowe : %4 zł\nRazem   : %5 zł")
                      .arg(r.registered)
                      .arg(generalNumber(r.installments), generalNumber(r.contributions), generalNumber(r.entryFees),
                           generalNumber(r.installments + r.contributions + r.entryFees));
}

QString LedgerRegistration::noLoanText(const QString& name)
{
    return QStringLiteral(" Brak dopisanej pożyczki dla pracownika o numerze: ") + name
           + QStringLiteral("\nRaty tego pracownika nie zostaną przepisane");
}

bool LedgerRegistration::refused()
{
    TDM& dm = m_ctx.dm;
    Dialogs& dialogs = m_ctx.dialogs;
    // Rights are checked first, so a user without them gets no other message or question.
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs))
        return true;
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);
    if (dm.TKasy.field("CzyPlace").asBool()) {
        dialogs.error(PayrollFund, Caption);
        return true;
    }
    if (DeductionMonth::isClosed(dm, month)) {
        dialogs.error(ClosedMonth, Caption);
        return true;
    }
    // Counts rows in the table itself rather than through the cursor.
    if (store::Tables(dm.database()).rowCount(dm.TPotr.table()) == 0) {
        dialogs.error(NothingToRegister, Caption);
        return true;
    }
    // When the fund's last registered year and month equal this month, the repeat question comes
    // first; agreeing to it still leads to the confirmation below.
    if (dm.TKasy.field("RokImportu").asInt() == month.year && dm.TKasy.field("McImportu").asInt() == month.month
        && !dialogs.askYesNo(RepeatQuestion, RepeatCaption))
        return true;
    // Answers true, meaning refused, when the clerk declines.
    return !dialogs.askYesNo(ConfirmQuestion, ConfirmCaption);
}

LedgerRegistration::Result LedgerRegistration::run(const Progress& progress, const Busy& busy)
{
    Result result;
    TDM& dm = m_ctx.dm;
    dm.TPotr.checkBrowseMode();
    if (refused())
        return result;
    const DeductionMonth month = DeductionMonth::of(m_ctx.session);
    store::Database& db = dm.database();
    const store::Tables tables(db);
    // Raised only after the checks pass; the BusyPanel destructor lowers it on return and also
    // when the block below throws.
    if (busy)
        busy(true);
    struct BusyPanel {
        const Busy& busy;
        ~BusyPanel()
        {
            if (busy)
                busy(false);
        }
    } panel{busy};

    {
        // The batch guards are declared after the transaction, so they end before it does.
        store::Transaction tx(db);
        BatchModeGuard worksheet(m_ctx.batch.worksheet);
        BatchModeGuard payroll(m_ctx.batch.payrollImport);
        // Removing the earlier rows first means a second registration of the month replaces its
        // rows rather than adding to them.
        generatedLedgerRows::remove(dm, month.year, month.month);
        // The loans' balances as they stand without the month's previous registration.
        MemberLoans loans(dm);
        // All rows are read before any insert or mark.
        const QVector<Deduction> rows = deductions(db, tables.qualified(dm.TPotr.table()));
        // Each statement is prepared once and reset before each use.
        store::Statement contribution = db.prepare(
            QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPracownika\", \"DataOperacji\", \"Operacja\", "
                           "\"NrDokumentu\", \"Kwota\", \"Status\", \"Forma\") VALUES (?, ?, ?, ?, ?, 'Z', 'L')")
                .arg(tables.qualified(dm.TWplatyRob.table())));
        store::Statement repayment = db.prepare(
            QStringLiteral("INSERT INTO %1 (\"IdentyfikatorPozyczki\", \"DataOperacji\", \"Operacja\", "
                           "\"NrDokumentu\", \"Kwota\", \"Status\", \"Forma\") VALUES (?, ?, '30', ?, ?, 'Z', 'L')")
                .arg(tables.qualified(dm.TRatyRob.table())));
        store::Statement mark = db.prepare(QStringLiteral("UPDATE %1 SET \"Status\" = 'Z' WHERE rowid = ?")
                                               .arg(tables.qualified(dm.TPotr.table())));
        int n = 0;
        for (const Deduction& d : rows) {
            // Progress is reported before each row, starting at 0.
            if (progress)
                progress(n++, int(rows.size()));
            try {
                if (d.operation == QLatin1String("30")) {
                    const int loan = loans.loanForInstallment(d.member);
                    // With no loan found, a message is shown for this row alone; the row is
                    // counted as skipped and keeps its status.
                    if (loan == 0) {
                        m_ctx.dialogs.error(noLoanText(d.name), NoLoanCaption);
                        ++result.skipped;
                        continue;
                    }
                    repayment.reset();
                    repayment.bindInt(1, loan);
                    repayment.bind(2, d.date);
                    repayment.bindText(3, generatedLedgerRows::DocumentNumber);
                    repayment.bindDouble(4, d.amount);
                    repayment.exec();
                    // loans is told of the booked amount before the next row is matched.
                    loans.book(loan, d.amount);
                    result.installments += d.amount;
                } else if (d.operation == QLatin1String("20") || d.operation == QLatin1String("10")) {
                    contribution.reset();
                    contribution.bindInt(1, d.member);
                    contribution.bind(2, d.date);
                    contribution.bindText(3, d.operation);
                    contribution.bindText(4, generatedLedgerRows::DocumentNumber);
                    contribution.bindDouble(5, d.amount);
                    contribution.exec();
                    (d.operation == QLatin1String("20") ? result.contributions : result.entryFees) += d.amount;
                } else {
                    // Any other operation code is skipped and left unmarked.
                    ++result.skipped;
                    continue;
                }
                // The mark is written only after the insert succeeded.
                mark.reset();
                mark.bindInt(1, d.rowid);
                mark.exec();
                ++result.registered;
            } catch (const store::StoreError& e) {
                if (!db.inTransaction())
                    throw; // the database gave the whole transaction up: nothing was registered
                // A row that fails while the transaction is still open is reported and skipped,
                // and the loop goes on.
                m_ctx.dialogs.error(store::describeStoreError(e), RowErrorCaption);
                ++result.skipped;
            }
        }
        if (progress)
            progress(int(rows.size()), int(rows.size()));
        db.noteWrite();

        store::Cursor& fund = dm.TKasy;
        // If writing to the fund fails, the edit is cancelled and the error rethrown, so the
        // commit below never runs.
        try {
            fund.edit();
            fund.setValue("RokImportu", month.year);
            fund.setValue("McImportu", month.month);
            fund.post();
        } catch (...) {
            fund.cancel();
            throw;
        }
        tx.commit();
    }
    // Set only after the commit has gone through.
    result.done = true;
    // The views the clerk sees; the whole-table working cursors are read again when the fund is next
    // opened (before every command), and nothing here walks them.
    for (store::Cursor* c : {&dm.TPotr, &dm.TWplaty, &dm.TRaty, &dm.TCzlonkowie, &dm.TPozyczki})
        if (c->isOpen())
            c->refresh();
    m_ctx.dialogs.information(doneText(result), DoneCaption);
    return result;
}

} // namespace kzp
