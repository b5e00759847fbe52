/*
 * Records each export to payroll in the fund's EksportPlac table, so an interrupted export can be
 * found later. start() writes a row with the exported rows packed into one text column; pending()
 * reads the rows back and unpacks them. finish() and drop() both go through end(), which deletes
 * the journal row in a single transaction; finish() also first marks the listed deductions rows P.
 * The journal table is created only by start(), and pending() returns nothing while the table is
 * missing.
 */
#include "cycle/logic/ExportJournal.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QStringList>

namespace kzp {

namespace {

// The rows as text, one a line: rowid;NrPracownika;yyyy-mm-dd;amount (shortest exact form).
QString rowsText(const QList<StartedExport::Row>& rows)
{
    // The 'g', 17 format writes an amount that reads back as the same double: 12.5 becomes "12.5"
    // and 0.1 becomes "0.10000000000000001". An invalid date is written as an empty field, which
    // rowsOf reads back as an invalid QDate.
    QStringList lines;
    for (const StartedExport::Row& r : rows)
        lines << QStringLiteral("%1;%2;%3;%4")
                     .arg(r.rowid)
                     .arg(r.number)
                     .arg(r.date.isValid() ? r.date.toString(Qt::ISODate) : QString())
                     .arg(QString::number(r.amount, 'g', 17));
    return lines.join(QLatin1Char('\n'));
}

QList<StartedExport::Row> rowsOf(const QString& text)
{
    QList<StartedExport::Row> rows;
    // SkipEmptyParts makes empty text give an empty list.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(';'));
        // Lines without exactly four fields are dropped without a word; within a line, numbers
        // that fail to parse become 0.
        if (parts.size() != 4)
            continue;
        StartedExport::Row r;
        r.rowid = parts[0].toLongLong();
        r.number = parts[1].toLongLong();
        r.date = QDate::fromString(parts[2], Qt::ISODate);
        r.amount = parts[3].toDouble();
        rows << r;
    }
    return rows;
}

} // namespace

ExportJournal::ExportJournal(store::Database& db, const QString& fundFolder) : m_db(db), m_folder(fundFolder) {}

void ExportJournal::ensureTable() const
{
    // Runs on every start(); the INTEGER PRIMARY KEY column is the rowid, so last_insert_rowid()
    // in start() gives it.
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Identyfikator\" INTEGER PRIMARY KEY, \"Plik\" TEXT, "
                             "\"RekordowPrzed\" INTEGER, \"Rok\" INTEGER, \"Miesiac\" INTEGER, \"Tabela\" TEXT, "
                             "\"KodRata\" TEXT, \"Pozycje\" TEXT)")
                  .arg(store::Tables(m_db).qualified(table())));
}

QList<StartedExport> ExportJournal::pending() const
{
    QList<StartedExport> result;
    const store::Tables tables(m_db);
    // Checking first keeps pending() from creating the table, so reading a fund without it writes
    // nothing.
    if (!tables.exists(table()))
        return result;
    store::Statement q = m_db.prepare(QStringLiteral("SELECT \"Identyfikator\", \"Plik\", \"RekordowPrzed\", \"Rok\", "
                                                     "\"Miesiac\", \"Tabela\", \"KodRata\", \"Pozycje\" FROM %1 "
                                                     "ORDER BY \"Identyfikator\"")
                                          .arg(tables.qualified(table())));
    while (q.step()) {
        StartedExport e;
        e.id = q.int64(0);
        e.file = q.text(1);
        e.recordsBefore = q.int64(2);
        e.year = int(q.int64(3));
        e.month = int(q.int64(4));
        e.deductionsTable = q.text(5);
        e.code = q.text(6);
        e.rows = rowsOf(q.text(7));
        result << e;
    }
    return result;
}

void ExportJournal::start(StartedExport& e) const
{
    store::Transaction tx(m_db);
    // The table is created inside the same transaction as the insert, so both commit together.
    ensureTable();
    store::Statement q = m_db.prepare(QStringLiteral("INSERT INTO %1 (\"Plik\", \"RekordowPrzed\", \"Rok\", \"Miesiac\", "
                                                     "\"Tabela\", \"KodRata\", \"Pozycje\") VALUES (?, ?, ?, ?, ?, ?, ?)")
                                          .arg(store::Tables(m_db).qualified(table())));
    q.bindText(1, e.file);
    q.bindInt(2, e.recordsBefore);
    q.bindInt(3, e.year);
    q.bindInt(4, e.month);
    q.bindText(5, e.deductionsTable);
    q.bindText(6, e.code);
    q.bindText(7, rowsText(e.rows));
    q.exec();
    store::Statement id = m_db.prepare(QStringLiteral("SELECT last_insert_rowid()"));
    // The id is 0 when no row comes back; end() would then delete no journal row.
    e.id = id.step() ? id.int64(0) : 0;
    tx.commit();
    m_db.noteWrite();
}

void ExportJournal::finish(const StartedExport& e) const
{
    end(e, true);
}

void ExportJournal::drop(const StartedExport& e) const
{
    end(e, false);
}

void ExportJournal::end(const StartedExport& e, bool mark) const
{
    const store::Tables tables(m_db);
    store::Transaction tx(m_db);
    // The table is the one the export recorded, not the current month's, so a late finish marks
    // the right month.
    const store::TableRef deductions{m_folder, e.deductionsTable};
    // Rows deleted from the worksheet since are no longer there to mark.
    if (mark && tables.exists(deductions)) {
        store::Statement q = m_db.prepare(
            QStringLiteral("UPDATE %1 SET \"Status\" = 'P' WHERE rowid = ? AND coalesce(trim(\"Status\"), '') = ''")
                .arg(tables.qualified(deductions)));
        for (const StartedExport::Row& r : e.rows) {
            // One prepared statement is reset and reused for every row.
            q.reset();
            q.bindInt(1, r.rowid);
            q.exec();
        }
    }
    // Deleted in the same transaction as the marks, so once committed a finished export no longer
    // shows up in pending().
    store::Statement forget =
        m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE \"Identyfikator\" = ?").arg(tables.qualified(table())));
    forget.bindInt(1, e.id);
    forget.exec();
    tx.commit();
    m_db.noteWrite();
}

} // namespace kzp
