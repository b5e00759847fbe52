/*
 * Settles payroll exports that the fund's journal still holds as pending by comparing what the
 * payroll file holds now with the rows the journal says were about to be appended after
 * `recordsBefore` records. `install` adds a fund-opening callback that runs the settling for users
 * with the update right. `run` settles each pending export with completion allowed and tells the
 * clerk about each one, while `undo` settles one export with completion forbidden and tells
 * nothing. `settle` counts how many of the journalled rows stand in place, then finishes the
 * journal row, cuts the file back, or leaves the file alone. A file or database error leaves the
 * journal row pending.
 */
#include "cycle/logic/PayrollExportRecovery.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "cycle/logic/DeductionMonth.h"
#include "cycle/logic/ExportJournal.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "xbase/Table.h"

namespace kzp {

namespace {

// Whether record `row` of the file is the installment as the export writes it.
bool holds(const xbase::Table& t, qint64 row, const StartedExport& e, const StartedExport::Row& r)
{
    // Any xbase error while reading the record counts as "not ours", so a malformed record ends
    // the run of matching rows instead of aborting the settling.
    try {
        // A deleted record is never counted as the export's row, even if its fields still match.
        if (t.isDeleted(row))
            return false;
        // Amounts are compared after rounding both sides to two places, so a value stored in the
        // file as 12.299999 still matches a journalled 12.30.
        return t.integer(row, QStringLiteral("B_NRP")) == r.number
               && t.text(row, QStringLiteral("B_KS")).trimmed() == QLatin1String("P")
               && StartedExport::isCode(t.text(row, QStringLiteral("B_NRS")), e.code)
               && t.date(row, QStringLiteral("B_DATWO")) == r.date
               && roundMoney(t.number(row, QStringLiteral("B_WAR")), 2) == roundMoney(r.amount, 2);
    } catch (const xbase::Error&) {
        return false;
    }
}

// Used only for the clerk's message: the sum of the journalled amounts, not of what the file
// holds.
double sumOf(const StartedExport& e)
{
    double sum = 0;
    for (const StartedExport::Row& r : e.rows)
        sum += r.amount;
    return sum;
}

} // namespace

// The lambda captures `ctx` by reference, so the RuleContext must outlive its fundOpened list. The
// right is checked at each opening, not when the callback is installed.
void PayrollExportRecovery::install(RuleContext& ctx)
{
    // Settling writes the fund's marks: it waits for a user who may change the fund's data.
    ctx.fundOpened.push_back([&ctx] {
        if (ctx.session.hasRight(RightUpdate))
            PayrollExportRecovery(ctx).run();
    });
}

bool PayrollExportRecovery::run()
{
    TDM& dm = m_ctx.dm;
    // `settled` starts true so that an empty journal reports nothing pending. `any` records
    // whether the cursor needs a refresh.
    bool settled = true;
    bool any = false;
    try {
        // If opening the journal or listing it throws, the loop stops: exports already settled
        // stay settled, the rest stay pending, and `run` returns false.
        const ExportJournal journal(dm.database(), dm.TPotr.table().folder);
        for (const StartedExport& e : journal.pending()) {
            any = true;
            QString why;
            const Outcome outcome = settle(e, true, &why);
            tell(e, outcome, why);
            // Only Postponed keeps an export pending. Completed, Undone and LeftAlone all remove
            // its journal row.
            settled = settled && outcome != Outcome::Postponed;
        }
    } catch (const store::StoreError& e) {
        m_ctx.dialogs.error(store::describeStoreError(e), Caption);
        settled = false;
    }
    // Completing an export writes marks behind the open cursor, so it is refreshed to show them.
    // When nothing was pending, nothing is touched.
    if (any && dm.TPotr.isOpen())
        dm.TPotr.refresh();
    return settled;
}

PayrollExportRecovery::Outcome PayrollExportRecovery::undo(const StartedExport& e, QString* why)
{
    return settle(e, false, why);
}

PayrollExportRecovery::Outcome PayrollExportRecovery::settle(const StartedExport& e, bool mayComplete, QString* why)
{
    // The journal is opened here again so that `undo` works without `run`.
    const ExportJournal journal(m_ctx.dm.database(), m_ctx.dm.TPotr.table().folder);
    const qint64 n = e.rows.size();
    try {
        std::unique_ptr<xbase::Table> file;
        try {
            // Only a missing file is settled on the spot. Any other open error (for example the
            // payroll holding the file) is rethrown to the outer catch and postpones the export.
            file = std::make_unique<xbase::Table>(e.file, xbase::Table::Options{true, true});
        } catch (const xbase::Error& error) {
            if (error.kind() != xbase::Error::Kind::Missing)
                throw;
            journal.drop(e); // no file, so none of it reached the payroll
            return Outcome::LeftAlone;
        }
        const qint64 count = file->recordCount();
        qint64 ours = 0; // the export's rows in their place after the records the file had before
        // Counts the longest run of journalled rows standing in order from `recordsBefore`,
        // stopping at the first mismatch or at the end of the file. Example: recordsBefore 100,
        // three rows, file of 102 records whose records 100 and 101 match gives ours = 2.
        while (ours < n && e.recordsBefore + ours < count && holds(*file, e.recordsBefore + ours, e, e.rows[int(ours)]))
            ++ours;
        // Records after the export's rows are ignored, so payroll entries added since do not block
        // completion. `undo` never takes this branch.
        if (mayComplete && ours == n) { // whatever the payroll may have added after them since
            file->close(); // written through to the disk before the marks say so
            journal.finish(e);
            return Outcome::Completed;
        }
        // The file is cut back only when the matched rows are everything after `recordsBefore`.
        // With 100 before, 3 rows, count 102 and ours 2, it is truncated to 100. With count 103
        // and ours 2, the record after them is foreign, so the file is left alone. A file that
        // shrank below `recordsBefore` is also left alone.
        if (count >= e.recordsBefore && ours == count - e.recordsBefore) {
            file->truncateAndClose(e.recordsBefore);
            journal.drop(e);
            return Outcome::Undone;
        }
        // The journal row is dropped even though nothing was marked. The installments stay without
        // a status, and the next export refuses those the file already holds.
        file->close();
        journal.drop(e);
        return Outcome::LeftAlone;
    } catch (const xbase::Error& error) {
        if (why)
            *why = error.message();
    } catch (const store::StoreError& error) {
        if (why)
            *why = store::describeStoreError(error);
    }
    return Outcome::Postponed;
}

// Shows one dialog per outcome. Only Postponed uses `why`.
void PayrollExportRecovery::tell(const StartedExport& e, Outcome outcome, const QString& why)
{
    Dialogs& dialogs = m_ctx.dialogs;
    switch (outcome) {
    case Outcome::Completed:
        // The count and sum come from the journal, not from re-reading the file.
        dialogs.information(QStringLiteral("Eksport rat do systemu PŁACE został przerwany po zapisaniu pliku\n%1\n"
                                           "Dokończono go: %2 poz. na kwotę %3 zł oznaczono statusem P.")
                                .arg(e.file)
                                .arg(e.rows.size())
                                .arg(generalNumber(sumOf(e))),
                            Caption);
        break;
    case Outcome::Undone:
        // `recordsBefore` is the record count the file was cut back to.
        dialogs.warning(QStringLiteral("Eksport rat do systemu PŁACE został przerwany przed zapisaniem wszystkich rat.\n"
                                       "Wycofano go: plik\n%1\nma znów tylko swoje %2 poz., raty pozostały bez statusu.\n"
                                       "Wykonaj eksport ponownie.")
                            .arg(e.file)
                            .arg(e.recordsBefore),
                        Caption);
        break;
    case Outcome::LeftAlone:
        dialogs.error(QStringLiteral("Eksport rat do systemu PŁACE został przerwany, a plik\n%1\nzmienił się od tego czasu "
                                     "(albo go nie ma).\nPliku nie zmieniono, raty pozostały bez statusu P; następny "
                                     "eksport odrzuci raty, które już są w pliku.")
                          .arg(e.file),
                      Caption);
        break;
    case Outcome::Postponed:
        dialogs.error(QStringLiteral("Nie można dokończyć przerwanego eksportu rat do systemu PŁACE:\n%1\n"
                                     "Zostanie on dokończony przy następnym otwarciu kasy lub eksporcie.")
                          .arg(why),
                      Caption);
        break;
    }
}

} // namespace kzp
