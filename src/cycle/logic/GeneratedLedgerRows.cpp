/*
 * Deletes a month's registration rows from the working contributions and repayments tables with
 * plain SQL statements, one per table. It adds up the rows each statement removed. It opens no
 * transaction of its own.
 */
#include "cycle/logic/GeneratedLedgerRows.h"

#include "cycle/logic/InitialGeneration.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDate>

namespace kzp::generatedLedgerRows {

int remove(TDM& dm, int year, int month)
{
    store::Database& db = dm.database();
    const store::Tables tables(db);
    // The first and last day of the month; BETWEEN includes both ends.
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    int removed = 0;
    for (const store::Cursor* c : {&dm.TWplatyRob, &dm.TRatyRob}) {
        store::Statement q = db.prepare(QStringLiteral("DELETE FROM %1 WHERE \"DataOperacji\" BETWEEN ? AND ? "
                                                       "AND \"Status\" = ? AND trim(ifnull(\"NrDokumentu\", '')) <> ?")
                                            .arg(tables.qualified(c->table())));
        q.bind(1, first);
        q.bind(2, last);
        q.bindText(3, Status);
        // Rows from the initial generation are kept; ifnull and trim make a null document number
        // count as empty, so such rows are removed.
        q.bindText(4, InitialGeneration::DocumentNumber);
        q.exec();
        store::Statement changes = db.prepare(QStringLiteral("SELECT changes()"));
        // changes() is read after each DELETE, so the two tables' counts add up.
        if (changes.step())
            removed += int(changes.int64(0));
    }
    db.noteWrite();
    return removed;
}

} // namespace kzp::generatedLedgerRows
