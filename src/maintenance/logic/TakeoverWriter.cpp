/*
 * Copies the previous program's tables into the store row by row. carry empties a
 * working-directory table, prepares one INSERT over all of our fields, and for each row converts
 * the values, checks blank keys and links, hashes user passwords and inserts; each refused row is
 * kept in m_result with its reason. A store error that is not a key refusal ends the table, and
 * carry then throws TakeoverStop before commit. Written rows go on to gather, which keeps fund
 * names and account symbols, and sends fund figures to the LegacyFigures that startFund set.
 */
#include "maintenance/logic/TakeoverWriter.h"

#include "data/PasswordHash.h"
#include "maintenance/logic/TakeoverValue.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QDir>

namespace kzp {

namespace {

// Why the store refused the row for a key it already holds.
QString takenKey(const TakeoverTable& table, const QVariantList& values, const store::StoreError& error)
{
    // Reads a converted value of the row as text, found by our field's name.
    const auto v = [&](const char* field) { return valueOf(table, values, QString::fromLatin1(field)).toString(); };
    // Only for the store code named in the comment: the message names the first AutoInc field of
    // the structure and its value. A table without such a field falls through to the kind switch.
    if (error.code() == 1555) // the AutoInc identifier
        for (const store::FieldDef& f : table.structure.fields)
            if (f.type == store::FieldType::AutoInc)
                return QStringLiteral("identyfikator %1 = %2 powtórzony").arg(f.name, v(f.name.toLatin1().constData()));
    // Other key refusals are explained by the fields that make each kind's key.
    switch (table.kind) {
    case TakeoverKind::Counters:
        return QStringLiteral("drugi licznik dla roku %1 i kodu dokumentu %2").arg(v("Rok"), v("IdKoduDok"));
    case TakeoverKind::Members:
        return QStringLiteral("numer pracownika %1 ma już inny członek").arg(v("NrPracownika"));
    case TakeoverKind::Entries:
        return QStringLiteral("pozycja Lp %1 powtórzona w dokumencie %2").arg(v("Lp"), v("IdDokumentu"));
    // Kinds with no known key give the store's own message.
    default:
        return QStringLiteral("wiersz powtarza klucz tabeli: %1").arg(error.message());
    }
}

// An amount of the row as the old table holds it (0 when blank or not a number).
double raw(const QList<legacy::Value>& row, int column)
{
    // A negative column, which is what gather passes for a field the old table lacks, counts as 0.
    if (column < 0 || column >= row.size())
        return 0;
    if (const auto* d = std::get_if<double>(&row[column]))
        return *d;
    if (const auto* i = std::get_if<qint64>(&row[column]))
        return double(*i);
    if (const auto* s = std::get_if<QString>(&row[column]))
        return QString(*s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return 0;
}

} // namespace

// Figures of the following tables go to `figures`, and the link checks start over. With null, no
// figures are gathered, but funds and symbols still are.
void TakeoverWriter::startFund(LegacyFigures* figures)
{
    m_figures = figures;
    m_links.startFund();
}

void TakeoverWriter::carry(const legacy::Source& source, const TakeoverTable& t)
{
    const QString folder = t.folder.isEmpty() ? m_db.workDir() : QDir(m_db.workDir()).filePath(t.folder);
    const store::Tables tables(m_db);
    const QString qualified = tables.qualified({folder, t.name}); // attached before the transaction
    store::Transaction tx(m_db);
    // Only tables of the working directory itself are emptied, so their starting rows make way for
    // the old ones. Tables in a folder keep their rows and are added to.
    if (t.folder.isEmpty())
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(qualified));

    // Columns in the order of our structure. The binding below depends on `values` keeping this
    // same order.
    QStringList names, marks;
    for (const store::FieldDef& f : t.structure.fields) {
        names << store::quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    store::Statement insert = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualified, names.join(", "), marks.join(", ")));

    // `read` numbers the rows from 1, and each listed refusal cites that number.
    TakeoverTableCount count{t.sourcePath};
    QList<int> columns;
    QString tableRefused, failure;
    QVariantList values;
    const QString error = source.read(
        t.sourcePath,
        [&](const legacy::TableHeader& header) {
            // One old column index for each of our fields, negative when the old table lacks it.
            columns.clear();
            for (const store::FieldDef& f : t.structure.fields)
                columns.append(header.column(f.name));
            // A missing key field refuses the whole table. Its rows are still read and counted as
            // refused, but they are not listed one by one.
            for (const QString& key : t.keyFields)
                if (header.column(key) < 0) {
                    tableRefused = QStringLiteral("brak pola %1: tabeli nie można przenieść").arg(key);
                    break;
                }
        },
        [&](const QList<legacy::Value>& row) {
            const qint64 number = ++count.read;
            // After a table refusal or a failed write, each further row only counts as refused.
            if (!tableRefused.isEmpty() || !failure.isEmpty()) {
                ++count.refused;
                return;
            }
            QString reason;
            values.clear();
            for (int i = 0; i < t.structure.fields.size(); ++i) {
                const store::FieldDef& f = t.structure.fields[i];
                QVariant v;
                // Once a field has given a reason, later fields are not converted. They still
                // append null, so `values` always holds one entry per field.
                if (columns[i] >= 0 && columns[i] < row.size() && reason.isEmpty())
                    reason = takeoverValue(row[columns[i]], f, v);
                if (reason.isEmpty() && v.isNull() && t.keyFields.contains(f.name))
                    reason = QStringLiteral("pole %1 puste").arg(f.name);
                values.append(v);
            }
            // Links are checked against rows accepted earlier, and only once every value has
            // converted.
            if (reason.isEmpty())
                reason = m_links.check(t, values);
            if (reason.isEmpty() && t.kind == TakeoverKind::Users) {
                // The old table kept the password as plain text: it becomes our hash, to be
                // replaced at the user's next login.
                const int haslo = t.structure.indexOf(QStringLiteral("Haslo"));
                values[haslo] = PasswordHash::hashToReplace(values[haslo].toString());
            }
            if (reason.isEmpty()) {
                try {
                    // The statement is prepared once and reset for each row. Bind positions start
                    // at 1.
                    insert.reset();
                    for (int i = 0; i < values.size(); ++i)
                        insert.bind(i + 1, values[i]);
                    insert.exec();
                } catch (const store::StoreError& e) {
                    // A key refusal refuses only this row. Any other store error sets `failure`,
                    // which refuses this row and every row after it.
                    if (e.isConstraint())
                        reason = takenKey(t, values, e);
                    else
                        failure = e.message();
                }
            }
            // A failed row is not listed. The failure is reported once, through TakeoverStop.
            if (!failure.isEmpty()) {
                ++count.refused;
                return;
            }
            if (!reason.isEmpty()) {
                ++count.refused;
                m_result.refusals.append({t.sourcePath, number, reason});
                return;
            }
            // Only written rows reach the link register and gather, so later links can point only
            // at rows that really exist.
            ++count.written;
            m_links.accepted(t, values);
            gather(t, values, row, columns);
        });
    // A reading error is reported before a write failure. Both throw before commit, and the
    // table's count is not appended.
    if (!error.isEmpty())
        throw TakeoverStop(error);
    if (!failure.isEmpty())
        throw TakeoverStop(QStringLiteral("Błąd zapisu tabeli %1: %2").arg(t.name, failure));
    // A table refused for a missing key still commits. If it belongs to the working directory, it
    // is left emptied.
    if (!tableRefused.isEmpty())
        m_result.refusals.append({t.sourcePath, 0, tableRefused});
    tx.commit();
    m_db.noteWrite();
    m_result.tables.append(count);
}

void TakeoverWriter::gather(const TakeoverTable& t, const QVariantList& values, const QList<legacy::Value>& row,
                            const QList<int>& columns)
{
    // `v` reads the converted value. `amount` reads the old table's own value for the same field,
    // before any money rounding.
    const auto v = [&](const char* field) { return valueOf(t, values, QString::fromLatin1(field)); };
    const auto amount = [&](const char* field) {
        // A field absent from our structure has index -1. columns.value then answers -1, and raw
        // gives 0.
        return raw(row, columns.value(t.structure.indexOf(QString::fromLatin1(field)), -1));
    };
    // Funds and account symbols are kept whether or not a figures collector is set.
    switch (t.kind) {
    case TakeoverKind::Funds:
        m_funds.append({v("Identyfikator").toInt(), v("NazwaKasy").toString()});
        return;
    case TakeoverKind::Accounts:
        m_symbols.insert(v("Id").toLongLong(), v("SymbolKonta").toString());
        return;
    default:
        break;
    }
    if (!m_figures)
        return;
    switch (t.kind) {
    case TakeoverKind::Members:
        // A member counts as having left when DataWypisuZKasy is not blank.
        m_figures->member(!v("DataWypisuZKasy").isNull());
        break;
    case TakeoverKind::Contributions:
        m_figures->contribution(v("Operacja").toString(), amount("Kwota"));
        break;
    case TakeoverKind::Loans:
        m_figures->loan(v("Identyfikator").toLongLong(), amount("KwotaPozyczki"), amount("KwotaSaldaStarego"),
                        amount("ProcentOdsetek"));
        break;
    case TakeoverKind::Repayments:
        m_figures->repayment(v("IdentyfikatorPozyczki").toLongLong(), amount("Kwota"));
        break;
    case TakeoverKind::Documents:
        // A date text in any other form gives an invalid QDate. The last argument is true only for
        // a code that is present and equal to 0; a blank code gives false.
        m_figures->document(t.year, v("ID").toLongLong(),
                            QDate::fromString(v("DataDokumentu").toString(), QStringLiteral("yyyy-MM-dd")),
                            !v("IdKoduDokumentu").isNull() && v("IdKoduDokumentu").toLongLong() == 0);
        break;
    case TakeoverKind::Entries:
        m_figures->entry(t.year, v("IdDokumentu").toLongLong(), v("IdKonta").toLongLong(), amount("KwotaWN"),
                         amount("KwotaMA"));
        break;
    default:
        break;
    }
}

} // namespace kzp
