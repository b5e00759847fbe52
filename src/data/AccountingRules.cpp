/*
 * Wires the journal's record rules into the data module's cursor events. The constructor hangs
 * lambdas on the documents, entries and counters cursors that call the member rules, and the
 * destructor takes them off again. Rules refuse an action by throwing RuleError with a message. A
 * document is numbered from its code's counter when the code is validated, and after each save
 * that counter is raised to the number used. An entry insert remembers the document's highest Lp
 * so that the new record gets the next one.
 */
#include "data/AccountingRules.h"

#include "common/Dialogs.h"
#include "common/DocumentNumbers.h"
#include "data/AccountingSwitches.h"
#include "data/CommonRules.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Cursor.h"
#include "store/StoreError.h"

namespace kzp {

using store::Cursor;
using store::RuleError;

namespace {

const QString EntriesPending = QStringLiteral("Zapisz lub anuluj zmiany w pozycjach dokumentu!!!");
const QString DocumentPending = QStringLiteral("Zapisz lub anuluj zmiany w Dokumentach!!!");
const QString LockedChange = QStringLiteral("Dokument zablokowany - > Zmiana niemożliwa !");
const QString LockedInsert = QStringLiteral("Dokument zablokowany - > Dopis niemożliwy !");
const QString LockedDelete = QStringLiteral("Dokument zablokowany - > Kasowanie niemożliwe !");
const QString ClosedSave = QStringLiteral("Miesiąc jest zamknięty !!! Nie jest możliwy dopis z wcześniejszą datą!!!");
const QString NoDocument = QStringLiteral("Brak dokumentu księgowego - > Dopis niemożliwy ! Dopisz najpierw dokument.");
const QString ClosedDelete = QStringLiteral("Miesiąc jest zamknięty !!! Niemożliwe kasowanie z wcześniejszą datą!!!");

// An integer field counts as empty when it holds nothing or 0.
bool isEmptyKey(const store::Field& f)
{
    return f.isNull() || f.asInt() == 0;
}

} // namespace

// The lambdas capture this; the destructor clears every one of them, so no hook outlives the
// object.
AccountingRules::AccountingRules(RuleContext& ctx) : m_ctx(ctx), m_totals(ctx.dm)
{
    TDM& dm = ctx.dm;
    Cursor& d = dm.TDokumenty;
    d.beforeInsert = [this](Cursor& c) { TDokumentyBeforeInsert(c); };
    d.onNewRecord = [this](Cursor& c) { TDokumentyNewRecord(c); };
    d.beforeEdit = [this](Cursor& c) { TDokumentyBeforeEdit(c); };
    d.beforePost = [this](Cursor& c) { TDokumentyBeforePost(c); };
    d.afterPost = [this](Cursor& c) { TDokumentyAfterPost(c); };
    d.beforeDelete = [this](Cursor& c) { TDokumentyBeforeDelete(c); };
    d.onCalcFields = [this](Cursor& c) { TDokumentyCalcFields(c); };
    // Validating the code numbers the document at once, before it is saved.
    d.hooks("IdKoduDokumentu").onValidate = [this](store::Field& f) { codeChanged(*f.cursor()); };

    Cursor& e = dm.TDokPoz;
    e.beforeInsert = [this](Cursor& c) { TDokPozBeforeInsert(c); };
    e.onNewRecord = [this](Cursor& c) { TDokPozNewRecord(c); };
    e.beforeEdit = [this](Cursor& c) { TDokPozBeforeEdit(c); };
    e.beforePost = [this](Cursor& c) { TDokPozBeforePost(c); };
    e.afterPost = [this](Cursor& c) { TDokPozChanged(c); };
    e.beforeDelete = [this](Cursor& c) { TDokPozBeforeDelete(c); };
    e.afterDelete = [this](Cursor& c) { TDokPozChanged(c); };
    rules::installDocumentEntryPostError(e, ctx.dialogs);

    Cursor& n = dm.TNumeryDok;
    n.beforePost = [this](Cursor& c) { TNumeryDokBeforePost(c); };
    // Only a constraint violation is reported as a number already given; the counter change is
    // cancelled and the post aborted. Any other store error fails as usual.
    n.onPostError = [&ctx](Cursor& c, const store::StoreError& error) {
        if (!error.isConstraint())
            return Cursor::PostErrorAction::Fail;
        ctx.dialogs.error(QStringLiteral("Taki numer dokumentu już nadano!"));
        c.cancel();
        return Cursor::PostErrorAction::Abort;
    };
}

AccountingRules::~AccountingRules()
{
    TDM& dm = m_ctx.dm;
    for (Cursor* c : {&dm.TDokumenty, &dm.TDokPoz, &dm.TNumeryDok}) {
        c->beforeInsert = nullptr;
        c->onNewRecord = nullptr;
        c->beforeEdit = nullptr;
        c->beforePost = nullptr;
        c->afterPost = nullptr;
        c->beforeDelete = nullptr;
        c->afterDelete = nullptr;
        c->onPostError = nullptr;
    }
    dm.TDokumenty.hooks("IdKoduDokumentu").onValidate = nullptr;
    // The lock mark stays the data module's own.
    dm.TDokumenty.onCalcFields = [](Cursor& c) {
        c.field("Blokada_calc").setValue(c.field("Blokada").asInt() >= 1 ? "*" : " ");
    };
}

// --- documents ------------------------------------------------------------------------------

void AccountingRules::TDokumentyBeforeInsert(Cursor&)
{
    if (postingInProgress(m_ctx.dm))
        return;
    rules::requireUpdateRight(m_ctx.session);
    // A document cannot be inserted while the entries cursor is in edit; the clerk must save or
    // cancel the entries first.
    if (m_ctx.dm.TDokPoz.isEditing())
        throw RuleError(EntriesPending);
}

void AccountingRules::TDokumentyNewRecord(Cursor& c)
{
    if (postingInProgress(m_ctx.dm))
        return;
    // A new document takes the session's processing year, month and date.
    const DateTriple& date = m_ctx.session.processingDate;
    c.setValue("Rok", date.year);
    c.setValue("Mc", date.month);
    c.setValue("DataDokumentu", date.toDate());
}

void AccountingRules::TDokumentyBeforeEdit(Cursor& c)
{
    if (postingInProgress(m_ctx.dm))
        return;
    rules::requireUpdateRight(m_ctx.session);
    if (m_ctx.dm.TDokPoz.isEditing())
        throw RuleError(EntriesPending);
    // With lock checking on, a document with Blokada above 0 cannot be put into edit; turning the
    // check off lets the lock toggle edit it.
    if (lockCheck(m_ctx.dm) && c.field("Blokada").asInt() > 0)
        throw RuleError(LockedChange);
}

void AccountingRules::codeChanged(Cursor& c)
{
    const store::Field code = c.field("IdKoduDokumentu");
    if (isEmptyKey(code))
        return; // no code, no counter to number from
    // Choosing another code replaces the number with the next one of that code in the processing
    // year.
    c.setValue("NrDokumentu",
               nextDocumentNumber(m_ctx.dm.TNumeryDok, m_ctx.session.processingDate.year, code.asInt()));
}

void AccountingRules::TDokumentyBeforePost(Cursor& c)
{
    if (c.field("IdKoduDokumentu").isNull())
        throw RuleError(QStringLiteral("Brak kodu dokumentu"));
    const QDate date = c.field("DataDokumentu").asDate();
    if (!date.isValid())
        throw RuleError(QStringLiteral("Data operacji niepoprawna"));
    // Checks run in order: code, valid date, year, closed month; for example, with processing year
    // 2024 a document dated 2023-12-31 is refused.
    if (date.year() != m_ctx.session.processingDate.year)
        throw RuleError(QStringLiteral("Dokument nie z tego roku"));
    // Both the new date and the one the document had when its edit began: a document of a closed
    // month cannot be moved out of it.
    rules::guardClosedMonth(m_ctx.dm, c, QStringLiteral("DataDokumentu"), ClosedSave);
}

void AccountingRules::TDokumentyAfterPost(Cursor& c)
{
    // Runs after every save, new or edited, so an edited number above the counter raises it too.
    raiseCounter(c.field("IdKoduDokumentu").asInt(), c.field("NrDokumentu").asInt());
}

void AccountingRules::TDokumentyBeforeDelete(Cursor& c)
{
    rules::requireUpdateRight(m_ctx.session);
    // Unlike edit, deletion refuses a locked document whatever the lock-check switch says, and it
    // ignores posting in progress.
    if (c.field("Blokada").asInt() > 0)
        throw RuleError(LockedChange);
    rules::guardClosedMonth(m_ctx.dm, c.field("DataDokumentu").asDate(), ClosedDelete);
    if (m_totals.hasEntries(c.field("ID").asInt()))
        throw RuleError(QStringLiteral("Niemożliwe skasowanie - Skasuj najpierw pozycje dokumentu !!!"));
    // The clerk is asked to confirm only after every other check has passed.
    rules::confirmOrRefuse(m_ctx.dialogs, QStringLiteral("   Czy chcesz skasować wybrany dokument ?    "), QString(),
                           true, false, rules::DeleteDeclined);
}

void AccountingRules::TDokumentyCalcFields(Cursor& c)
{
    c.field("Blokada_calc").setValue(c.field("Blokada").asInt() >= 1 ? "*" : " ");
    // While the report flag is set, only the lock mark is computed and the per-record totals
    // lookup is skipped.
    if (m_ctx.dm.reportFlag())
        return;
    const store::Field id = c.field("ID");
    // A document not yet stored has no ID and shows zero sums.
    const DocumentTotals::Sums sums = id.isNull() ? DocumentTotals::Sums{} : m_totals.sums(id.asInt());
    c.field("RazemWN").setValue(sums.wn);
    c.field("RazemMA").setValue(sums.ma);
}

// --- entries --------------------------------------------------------------------------------

bool AccountingRules::hasDocument()
{
    Cursor& d = m_ctx.dm.TDokumenty;
    // Requires the cursor to be open, not empty and positioned on a record.
    return d.isOpen() && !d.isEmpty() && d.recNo() >= 0;
}

bool AccountingRules::documentLocked()
{
    Cursor& d = m_ctx.dm.TDokumenty;
    return d.isOpen() && d.field("Blokada").asInt() > 0;
}

QDate AccountingRules::documentDate()
{
    Cursor& d = m_ctx.dm.TDokumenty;
    return d.isOpen() ? d.field("DataDokumentu").asDate() : QDate();
}

void AccountingRules::TDokPozBeforeInsert(Cursor&)
{
    TDM& dm = m_ctx.dm;
    if (postingInProgress(dm))
        return;
    rules::requireUpdateRight(m_ctx.session);
    // An insert needs either a document being edited or a current stored document.
    if (!dm.TDokumenty.isEditing() && !hasDocument())
        throw RuleError(NoDocument);
    if (documentLocked())
        throw RuleError(LockedInsert);
    const store::Field id = dm.TDokumenty.field("ID");
    // Read here because onNewRecord follows beforeInsert: entries with Lp 1 to 3 give 3 and the
    // new entry gets Lp 4; a document without ID gives 0, so the first entry gets Lp 1.
    m_rememberedLp = id.isNull() ? 0 : m_totals.highestLp(id.asInt());
    if (dm.TDokumenty.isEditing())
        throw RuleError(DocumentPending);
}

void AccountingRules::TDokPozNewRecord(Cursor& c)
{
    if (postingInProgress(m_ctx.dm))
        return;
    c.setValue("Lp", m_rememberedLp + 1);
}

void AccountingRules::TDokPozBeforeEdit(Cursor&)
{
    if (postingInProgress(m_ctx.dm))
        return;
    rules::requireUpdateRight(m_ctx.session);
    if (documentLocked())
        throw RuleError(LockedChange);
    if (m_ctx.dm.TDokumenty.isEditing())
        throw RuleError(DocumentPending);
}

void AccountingRules::TDokPozBeforePost(Cursor& c)
{
    // An account key that is null or 0 refuses the save.
    if (isEmptyKey(c.field("IdKonta")))
        throw RuleError(QStringLiteral("Bark konta"));
    // The closed-month check uses the current document's date, not anything on the entry.
    rules::guardClosedMonth(m_ctx.dm, documentDate(), ClosedSave);
}

void AccountingRules::TDokPozBeforeDelete(Cursor&)
{
    rules::requireUpdateRight(m_ctx.session);
    if (documentLocked())
        throw RuleError(LockedDelete);
    rules::guardClosedMonth(m_ctx.dm, documentDate(), ClosedDelete);
    rules::confirmOrRefuse(m_ctx.dialogs, QStringLiteral("   Czy chcesz skasować wybraną pozycję dokumentu ?    "),
                           QStringLiteral(" "), true, false, rules::DeleteDeclined);
}

void AccountingRules::TDokPozChanged(Cursor&)
{
    // The document's totals follow its entries.
    Cursor& d = m_ctx.dm.TDokumenty;
    // Refreshing the current document lets its totals follow the change; it is skipped while the
    // document is being edited, so pending changes are not disturbed.
    if (d.isOpen() && !d.isEditing())
        d.refreshRecord();
}

// --- counters -------------------------------------------------------------------------------

void AccountingRules::TNumeryDokBeforePost(Cursor& c)
{
    if (isEmptyKey(c.field("Rok")))
        throw RuleError(QStringLiteral("Brak wstawionego Roku"));
    if (isEmptyKey(c.field("IdKoduDok")))
        throw RuleError(QStringLiteral("Brak wstawionego dokumentu"));
}

void AccountingRules::raiseCounter(int documentCode, int number)
{
    Cursor& n = m_ctx.dm.TNumeryDok;
    // Code 0 means the document has no counter.
    if (documentCode == 0)
        return;
    if (!n.isOpen())
        n.open();
    // The counters cursor is opened if needed and brought to browse state before it is located and
    // edited.
    n.checkBrowseMode();
    const int year = m_ctx.session.processingDate.year;
    // Example: a counter at 15 with saved number 12 stays 15, and saved 17 raises it to 17; a
    // missing counter is created holding the saved number.
    if (!n.locate("Rok;IdKoduDok", {year, documentCode})) {
        // The counter was deleted by hand: it starts again from the number saved.
        n.append();
        n.setValue("Rok", year);
        n.setValue("IdKoduDok", documentCode);
        n.setValue("NrWstawiony", number);
        // This post runs TNumeryDokBeforePost, whose Rok and IdKoduDok checks are met by the
        // values set just above.
        n.post();
        return;
    }
    if (number > n.field("NrWstawiony").asInt()) {
        n.edit();
        n.setValue("NrWstawiony", number);
        n.post();
    }
}

std::unique_ptr<AccountingRules> installAccountingRules(RuleContext& ctx)
{
    return std::make_unique<AccountingRules>(ctx);
}

} // namespace kzp
