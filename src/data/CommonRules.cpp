/*
 * Implements the rules shared by the ledger tables. The right, closed-month, confirmation and
 * typed-date checks refuse by throwing store::RuleError with a message. The post-error handlers
 * turn a unique-key violation into a message and a cancel. anyRow asks whether any row carries a
 * given integer value, and answers false when the table does not exist.
 */
#include "data/CommonRules.h"

#include "common/DateTexts.h"
#include "common/DateTriple.h"
#include "common/Dialogs.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Cursor.h"
#include "store/StoreError.h"

namespace kzp::rules {

void requireUpdateRight(const Session& session)
{
    if (!session.hasRight(RightUpdate))
        throw store::RuleError(NoUpdateRight);
}

bool inClosedMonth(TDM& dm, const QDate& date)
{
    // With no open fund table or no current fund row, nothing counts as closed.
    if (!dm.TKasy.isOpen() || dm.TKasy.recNo() < 0)
        return false;
    const QDate closed = dm.TKasy.field("DataZamkniecia").asDate();
    if (!closed.isValid())
        return false;
    // Both as yyyy-mm-dd texts: they order by date, and an empty date comes first.
    const QString record = date.isValid() ? date.toString(Qt::ISODate) : QString();
    // Comparing as texts puts a record on the closing day itself equal to the closing date, so it
    // counts as closed. An invalid record date becomes an empty text, and an empty text sorts
    // before any closing date.
    return record <= closed.toString(Qt::ISODate);
}

void guardClosedMonth(TDM& dm, const QDate& date, const QString& message)
{
    if (inClosedMonth(dm, date))
        throw store::RuleError(message);
}

void guardClosedMonth(TDM& dm, store::Cursor& row, const QString& dateField, const QString& message)
{
    guardClosedMonth(dm, row.field(dateField).asDate(), message);
    // Checking the date the row had before its edit stops a closed-month row from being moved out.
    // When that old value is not a valid date, only the new date is checked.
    const QDate stored = row.oldValue(dateField).toDate();
    if (stored.isValid())
        guardClosedMonth(dm, stored, message);
}

void stampWhoChanged(store::Cursor& cursor, const Session& session)
{
    cursor.setValue("KtoZmienil", session.currentUserId());
}

bool isValidDateText(const QString& text)
{
    return kzp::isValidDateText(text);
}

void installTypedDateCheck(store::Cursor& cursor, const QString& field, InvalidDate onInvalid, const QString& message)
{
    // Assigning the hook replaces any earlier onSetText of this field. The lambda captures the
    // mode and the message by value, so it keeps them after the caller returns.
    cursor.hooks(field).onSetText = [onInvalid, message](store::Field& f, const QString& text) {
        if (isValidDateText(text)) {
            f.setValue(store::Field::parseText(store::FieldType::Date, text));
            return;
        }
        switch (onInvalid) {
        case InvalidDate::KeepAndRefuse:
            throw store::RuleError(message);
        case InvalidDate::ClearAndRefuse:
            f.clear();
            throw store::RuleError(message);
        case InvalidDate::ClearSilently:
            f.clear();
            return;
        }
    };
}

namespace {

void installCancellingPostError(store::Cursor& cursor, Dialogs& dialogs, const QString& message)
{
    // Dialogs is captured by reference and must outlive the cursor's handler. Errors other than a
    // unique violation return Fail and pass on. A duplicate shows the message, cancels the insert
    // or edit, and returns Abort.
    cursor.onPostError = [&dialogs, message](store::Cursor& c, const store::StoreError& error) {
        if (!error.isUniqueViolation())
            return store::Cursor::PostErrorAction::Fail;
        dialogs.error(message);
        c.cancel();
        return store::Cursor::PostErrorAction::Abort;
    };
}

} // namespace

void installMemberPostError(store::Cursor& members, Dialogs& dialogs)
{
    installCancellingPostError(members, dialogs, QStringLiteral("Pracownik już przypisany do tej kasy !!!"));
}

void installDocumentEntryPostError(store::Cursor& entries, Dialogs& dialogs)
{
    installCancellingPostError(entries, dialogs, QStringLiteral("Taka Lp. juz istnieje !!!"));
}

void confirmOrRefuse(Dialogs& dialogs, const QString& question, const QString& caption, bool yesPreselected,
                     bool errorIcon, const QString& refusal)
{
    // yesPreselected picks the default button and errorIcon picks the icon; only a Yes answer
    // returns without throwing.
    const bool yes = dialogs.askYesNo(question, caption, yesPreselected ? Dialogs::Yes : Dialogs::No,
                                      errorIcon ? Dialogs::Icon::Error : Dialogs::Icon::Question);
    if (!yes)
        throw store::RuleError(refusal);
}

} // namespace kzp::rules

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp::rules {

bool anyRow(store::Database& db, const store::TableRef& table, const QString& field, int value)
{
    if (!store::Tables(db).exists(table))
        return false;
    // Table and field names go in as quoted identifiers, and the value is bound as a parameter.
    // LIMIT 1 stops at the first match, so step() is true exactly when such a row exists.
    store::Statement q = db.prepare(QString("SELECT 1 FROM %1.%2 WHERE %3 = ? LIMIT 1")
                                        .arg(db.schemaFor(table.folder, false), store::quoteIdentifier(table.name),
                                             store::quoteIdentifier(field)));
    q.bindInt(1, value);
    return q.step();
}

} // namespace kzp::rules
