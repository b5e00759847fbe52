/*
 * Rebuilds the TKadry table from the people an hr::RegisterReader returns, and lets the clerk turn
 * the current row into a member on TCzlonkowie. load finds and reads the register, fill drops and
 * recreates the table, and load then reopens the cursor; search and assignCurrent work on that
 * open cursor. assignCurrent leaves the member in edit or insert and sets m_assignmentPending. The
 * next call therefore first stores that member through storePending, while a member the clerk was
 * already editing blocks the call.
 */
#include "ledger/logic/HrRegister.h"

#include "data/FundOpening.h"
#include "common/Dialogs.h"
#include "data/Catalogue.h"
#include "data/RuleContext.h"
#include "data/TDM.h"
#include "hr/RegisterReader.h"
#include "store/Cursor.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <exception>

namespace kzp {

namespace {

const QString ReadCaption = QStringLiteral("Kontrola");

// The register's fields in the order they are written, each with its width in the table.
struct Column {
    QString name;
    int width; // 0 for the number
};

// AutoInc fields are left out, so no value is ever bound for them; the order here gives both the
// INSERT's column names and its bound positions.
QList<Column> columns()
{
    QList<Column> result;
    for (const store::FieldDef& f : Catalogue::kadry().fields)
        if (f.type != store::FieldType::AutoInc)
            result.append({f.name, f.size});
    return result;
}

// A field name not listed here and a missing employee number both give a null QVariant, which is
// bound as the column's value.
QVariant valueOf(const hr::Employee& e, const QString& field)
{
    if (field == QLatin1String("NumerPracownika"))
        return e.NumerPracownika ? QVariant(*e.NumerPracownika) : QVariant();
    const QString* text = field == QLatin1String("Nazwisko")                ? &e.Nazwisko
                          : field == QLatin1String("Imie1")                 ? &e.Imie1
                          : field == QLatin1String("Imie2")                 ? &e.Imie2
                          : field == QLatin1String("PESEL")                 ? &e.PESEL
                          : field == QLatin1String("KodPocztowy")           ? &e.KodPocztowy
                          : field == QLatin1String("Miejscowosc")           ? &e.Miejscowosc
                          : field == QLatin1String("Poczta")                ? &e.Poczta
                          : field == QLatin1String("Ulica")                 ? &e.Ulica
                          : field == QLatin1String("NrDomuiMieszkania")     ? &e.NrDomuiMieszkania
                          : field == QLatin1String("NumerDowoduOsobistego") ? &e.NumerDowoduOsobistego
                                                                            : nullptr;
    return text ? QVariant(*text) : QVariant();
}

} // namespace

HrRegister::HrRegister(RuleContext& ctx, std::chrono::milliseconds timeLimit) : m_ctx(ctx), m_timeLimit(timeLimit) {}

// The cursor is closed before its table is dropped, and it stays closed. The drop, the create and
// every insert run inside tx, and noteWrite follows only the commit.
void HrRegister::fill(const QList<hr::Employee>& people)
{
    store::Database& db = m_ctx.dm.database();
    store::Cursor& kadry = m_ctx.dm.TKadry;
    kadry.close();
    const store::Tables tables(db);
    const store::TableRef table = kadry.table();
    const QList<Column> cols = columns();

    store::Transaction tx(db);
    if (tables.exists(table))
        tables.drop(table);
    tables.create(table, Catalogue::kadry());
    QStringList names, marks;
    for (const Column& c : cols) {
        names << store::quoteIdentifier(c.name);
        marks << QStringLiteral("?");
    }
    // One prepared statement serves every person: reset clears the last execution, and the 1-based
    // positions match cols index i + 1.
    store::Statement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(tables.qualified(table), names.join(','), marks.join(',')));
    for (const hr::Employee& person : people) {
        insert.reset();
        for (int i = 0; i < cols.size(); ++i) {
            QVariant v = valueOf(person, cols[i].name);
            // Text is cut to its width, so with width 30 a 35-character surname keeps its first 30
            // characters. The number column has width 0, so it keeps its integer or null value
            // instead of becoming text.
            if (cols[i].width > 0)
                v = v.toString().left(cols[i].width);
            insert.bind(i + 1, v);
        }
        insert.exec();
    }
    tx.commit();
    db.noteWrite();
}

bool HrRegister::load()
{
    // After a reload, a member still in edit counts as the clerk's own change and blocks
    // assignCurrent.
    m_assignmentPending = false;
    store::Cursor& kadry = m_ctx.dm.TKadry;
    kadry.close();
    // The folder rule tells the user itself when there is no register file.
    const QString path = FundOpening(m_ctx).locateHrRegister();
    if (path.isEmpty()) {
        // The table is still emptied so that no people from an earlier read remain; m_source keeps
        // its previous value.
        fill({});
        return false;
    }
    m_source = path;
    const hr::RegisterReader::Result read = hr::RegisterReader(m_timeLimit).read(path);
    if (!read.ok()) {
        fill({});
        m_ctx.dialogs.error(read.message, ReadCaption);
        return false;
    }
    // Only this path reopens TKadry and moves it to its first row.
    fill(read.employees);
    kadry.open();
    kadry.first();
    return true;
}

void HrRegister::search(const QString& text)
{
    store::Cursor& kadry = m_ctx.dm.TKadry;
    if (kadry.isOpen())
        kadry.findNearest({text});
}

// The member cursor must already be in edit or insert. The number is written only for a new
// member, because an existing member was found by that number; a null number becomes 0. Imie2 is
// not copied.
void HrRegister::copyPerson(bool newMember)
{
    store::Cursor& kadry = m_ctx.dm.TKadry;
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    if (newMember) {
        const store::Field number = kadry.field("NumerPracownika");
        member.setValue("NrPracownika", number.isNull() ? 0 : number.asInt());
    }
    member.setValue("Nazwisko", kadry.field("Nazwisko").asString());
    member.setValue("Imie", kadry.field("Imie1").asString());
    member.setValue("PracownikWlasny", true);
    member.setValue("PESEL", kadry.field("PESEL").asString().left(11));
    member.setValue("NrDowoduOsobistego", kadry.field("NumerDowoduOsobistego").asString());
    member.setValue("KodPocztowy", kadry.field("KodPocztowy").asString());
    member.setValue("Poczta", kadry.field("Poczta").asString());
    member.setValue("Miejscowosc", kadry.field("Miejscowosc").asString());
    member.setValue("Ulica", kadry.field("Ulica").asString());
    member.setValue("NrDomu", kadry.field("NrDomuiMieszkania").asString().left(5));
}

// Succeeds only when post throws nothing and also takes the cursor out of edit.
bool HrRegister::storePending()
{
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    try {
        member.post();
        return !member.isEditing();
    } catch (const store::RuleError& e) {
        m_ctx.dialogs.error(e.message(), QStringLiteral("Kontrola"));
    } catch (const store::Abort&) {
        // the rule that abandoned the store has said why
    } catch (const store::StoreError& e) {
        m_ctx.dialogs.error(e.message(), QStringLiteral("Kontrola"));
    }
    return false;
}

HrRegister::Assignment HrRegister::assignCurrent()
{
    store::Cursor& kadry = m_ctx.dm.TKadry;
    store::Cursor& member = m_ctx.dm.TCzlonkowie;
    // A recNo below zero means there is no current person, for example after an empty register was
    // loaded.
    if (!kadry.isOpen() || kadry.recNo() < 0 || !member.isOpen())
        return Assignment::Abandoned;

    if (member.isEditing()) {
        // Changes the clerk typed before opening the register are neither stored nor dropped
        // behind his back.
        if (!m_assignmentPending) {
            m_ctx.dialogs.error(QStringLiteral("Zapisz lub anuluj zmiany danych członków kasy"), QStringLiteral("Kontrola"));
            return Assignment::Abandoned;
        }
        // The member of an earlier assignment is stored through the member rules before the next
        // person is taken; when the rules refuse it, it stays open and this assignment ends.
        if (!storePending())
            return Assignment::Abandoned;
    }
    // Cleared so that any failure below leaves nothing marked pending.
    m_assignmentPending = false;

    try {
        const store::Field number = kadry.field("NumerPracownika");
        // A person without an employee number matches no member.
        const bool found = !number.isNull() && number.asInt() != 0 &&
                           member.locate(QStringLiteral("NrPracownika"), {number.asInt()});
        // Example: number 42 matches a member and the question is asked. Yes puts that member into
        // edit and keeps its NrPracownika (Refreshed), while No returns with no edit begun. A
        // number that is 0, null or unmatched inserts a new member instead.
        if (found) {
            if (!m_ctx.dialogs.askYesNo(ReplaceQuestion, ReplaceCaption))
                return Assignment::Abandoned;
            member.edit();
        } else {
            member.insert();
        }
        copyPerson(!found);
        m_assignmentPending = true;
        return found ? Assignment::Refreshed : Assignment::NewMember;
    } catch (const std::exception&) {
        // Refusals of the member rules (RuleError), of the database (StoreError) and silent
        // abandons (Abort) all end the assignment without a further word.
    }
    // This is reached after an exception, possibly once edit or insert has begun; cancelling drops
    // the half-filled member.
    if (member.isEditing())
        member.cancel();
    return Assignment::Abandoned;
}

} // namespace kzp
