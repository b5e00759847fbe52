/*
 * Runs the automatic monthly posting. `run` checks the posting date against the processing year
 * and month, then the update right, then asks before posting a month a second time. `post` stores
 * any pending edits and reads the month's sums. Inside one transaction it creates the document and
 * writes the planned entries, committing only when every entry succeeded. `createDocument` and
 * `writeEntry` turn store errors into messages; `EntryFailed` carries an entry's failure out of
 * the loop. After a failure the cursors are refreshed, because their rows may no longer exist.
 */
#include "accounting/logic/MonthlyPosting.h"

#include "accounting/logic/PostingPlan.h"
#include "accounting/logic/PostingSums.h"
#include "common/Calendar.h"
#include "common/Dialogs.h"
#include "data/AccountingSwitches.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "data/UpdateRight.h"
#include "store/Cursor.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/Transaction.h"

namespace kzp {

// The previous value is saved so that a nested holder restores the outer state. If the dialog
// already holds the switch on, the holder in `post` leaves it on when it ends.
PostingInProgress::PostingInProgress(TDM& dm) : m_dm(dm), m_previous(postingInProgress(dm))
{
    setPostingInProgress(m_dm, true);
}

PostingInProgress::~PostingInProgress()
{
    setPostingInProgress(m_dm, m_previous);
}

namespace {

// A failed entry ends the posting; its message has been shown.
struct EntryFailed {};

} // namespace

QDate MonthlyPosting::periodStart() const
{
    const DateTriple& p = m_ctx.session.processingDate;
    return QDate(p.year, p.month, 1);
}

QDate MonthlyPosting::periodEnd() const
{
    const DateTriple& p = m_ctx.session.processingDate;
    // The last day follows the calendar; February 2024 gives 2024-02-29.
    return QDate(p.year, p.month, daysInMonth(p.year, p.month));
}

bool MonthlyPosting::monthAlreadyPosted()
{
    TDM& dm = m_ctx.dm;
    // In SQL a null code compared with 0 gives null and would drop the row. `coalesce` counts a
    // document with no code as an automatic posting.
    store::Statement q = dm.database().prepare(
        // The opening balance (code 0) is dated and numbered in January too, but it posts no month.
        QStringLiteral("SELECT 1 FROM %1 WHERE \"Mc\" = ? AND \"Status\" = 'A' "
                       "AND coalesce(\"IdKoduDokumentu\", -1) <> 0 LIMIT 1")
            .arg(store::Tables(dm.database()).qualified(dm.TDokumenty.table())));
    q.bindInt(1, m_ctx.session.processingDate.month);
    return q.step();
}

MonthlyPosting::Result MonthlyPosting::run(const QDate& postingDate)
{
    Result result;
    Dialogs& dialogs = m_ctx.dialogs;
    const DateTriple& processing = m_ctx.session.processingDate;
    // The year is checked before the month: a date of 2023-05-31 while processing 2024-05 reports
    // the wrong year.
    if (postingDate.year() != processing.year) {
        dialogs.error(WrongYear, QStringLiteral("Uwaga"));
        result.outcome = Outcome::WrongYear;
        return result;
    }
    if (postingDate.month() != processing.month) {
        dialogs.error(WrongMonth, QStringLiteral("Uwaga"));
        result.outcome = Outcome::WrongMonth;
        return result;
    }
    if (!updateRight::checkUpdateRight(m_ctx.session, dialogs)) {
        result.outcome = Outcome::NoRight;
        return result;
    }
    // Enter must not post a month twice: "Nie" is the default answer.
    if (monthAlreadyPosted() && !dialogs.askYesNo(RepeatQuestion, QString(), Dialogs::No)) {
        result.outcome = Outcome::Declined;
        return result;
    }
    // The success message shows the number the saved document received.
    if (post(postingDate, result)) {
        result.outcome = Outcome::Posted;
        dialogs.show({QStringLiteral("Zaksiegowano...\nUtworzono dokument  ") + QString::number(result.documentNumber),
                      QString(), Dialogs::Icon::Information, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok});
    } else {
        result.outcome = Outcome::Failed;
        dialogs.information(NotPosted);
    }
    return result;
}

bool MonthlyPosting::post(const QDate& postingDate, Result& result)
{
    TDM& dm = m_ctx.dm;
    store::Cursor& documents = dm.TDokumenty;
    store::Cursor& entries = dm.TDokPoz;
    // The switch stays on for the whole of the posting, including the transaction and the refresh
    // after a failure.
    const PostingInProgress posting(dm);
    // A change typed in the documents window is stored (or refused) before the posting begins, so
    // that it is not part of the posting's transaction.
    entries.checkBrowseMode();
    documents.checkBrowseMode();

    // The sums are read before the transaction opens.
    const PostingSums sums = PostingSums::read(dm, periodStart(), periodEnd());
    bool posted = false;
    {
        // Leaving this block without `commit` undoes the document and its entries, as the class
        // promises. The refresh below has to come after the block.
        store::Transaction tx(dm.database());
        if (createDocument(postingDate)) {
            // The number is read back from the cursor after `post`, so it is whatever numbering
            // assigned on save.
            result.documentNumber = documents.field("NrDokumentu").asInt();
            try {
                writeEntries(sums, documents.field("ID").asInt(), result);
                tx.commit();
                posted = true;
            } catch (const EntryFailed&) {
                // The failing `append` may leave an entry being edited; cancelling it drops that
                // row from the cursor.
                if (entries.isEditing())
                    entries.cancel();
            }
        }
    }
    if (!posted) {
        // The rows the cursors knew of from the rolled-back work are gone.
        for (store::Cursor* c : {&dm.TNumeryDok, &documents})
            if (c->isOpen())
                c->refresh();
        if (documents.isOpen())
            documents.last();
        // The counts are zeroed so that the result reports nothing posted.
        result.entries = 0;
        result.documentNumber = 0;
    }
    return posted;
}

bool MonthlyPosting::createDocument(const QDate& postingDate)
{
    store::Cursor& documents = m_ctx.dm.TDokumenty;
    const DateTriple& processing = m_ctx.session.processingDate;
    QString error;
    // The document gets code 1, the processing year and month, status "A", the fixed text and the
    // date the user picked.
    try {
        documents.insert();
        documents.setValue("IdKoduDokumentu", 1);
        documents.setValue("Rok", processing.year);
        documents.setValue("Mc", processing.month);
        documents.setValue("Status", QStringLiteral("A"));
        documents.setValue("Tresc", DocumentText);
        documents.setValue("DataDokumentu", postingDate);
        documents.post();
        return true;
    } catch (const store::RuleError& e) {
        error = e.message();
    } catch (const store::StoreError& e) {
        error = store::describeStoreError(e);
    } catch (const store::Abort&) {
    }
    if (documents.isEditing())
        documents.cancel();
    if (!error.isEmpty())
        m_ctx.dialogs.error(error, DocumentErrorCaption);
    return false;
}

void MonthlyPosting::writeEntries(const PostingSums& sums, int documentId, Result& result)
{
    // Entries are numbered from 1 in the plan's order.
    int lp = 0;
    for (const PlannedEntry& entry : plannedEntries(m_ctx.dm, sums)) {
        writeEntry(documentId, ++lp, entry.account, entry.side, entry.amount, entry.text);
        ++result.entries;
    }
}

void MonthlyPosting::writeEntry(int documentId, int lp, const QVariant& account, const QString& side, double amount,
                                const QString& text)
{
    store::Cursor& entries = m_ctx.dm.TDokPoz;
    QString error;
    try {
        entries.append();
        entries.setValue("Lp", lp);
        entries.setValue("IdDokumentu", documentId);
        entries.setValue("IdKonta", account);
        entries.setValue("Status", QStringLiteral("A"));
        // Any side other than "WN" credits: 150 on side "MA" gives `KwotaWN` 0 and `KwotaMA` 150.
        const bool debit = side == QStringLiteral("WN");
        entries.setValue("KwotaWN", debit ? amount : 0.0);
        entries.setValue("KwotaMA", debit ? 0.0 : amount);
        entries.setValue("Tresc", text);
        entries.post();
        return;
    } catch (const store::RuleError& e) {
        error = e.message();
    } catch (const store::StoreError& e) {
        error = store::describeStoreError(e);
    } catch (const store::Abort&) {
    }
    if (!error.isEmpty())
        m_ctx.dialogs.error(error, EntryErrorCaption);
    // The throw happens even after an `Abort` that showed no message, and it makes `post` abandon
    // the transaction.
    throw EntryFailed{};
}

} // namespace kzp
