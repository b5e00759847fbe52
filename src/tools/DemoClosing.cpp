/*
 * Writes each fund's year journal with prepared SQL statements instead of cursors. It first loads
 * the account and document-code Ids by symbol from the working directory's tables, along with the
 * fund identifiers. Then, for each fund whose journal table for last month's year exists, it
 * inserts an opening-balance document dated 1 January, with code 0 and status "A". It also inserts
 * a note for each of the two months before last month that falls in that same year. Each fund gets
 * its own transaction, followed by db.noteWrite().
 */
#include "tools/DemoClosing.h"

#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "store/Transaction.h"

#include <QHash>
#include <QList>

namespace kzp::demo {

namespace {

// A null text makes the entry take the text "Bilans otwarcia Roku".
struct Line {
    const char* account;
    double wn;
    double ma;
    const char* text;
};

// Balanced: WN 25000 + 18500 = 43500, and MA 41200 + 800 + 1500 = 43500.
const Line OpeningBalance[] = {
    {"130", 25000.00, 0, nullptr}, {"240", 18500.00, 0, nullptr}, {"851", 0, 41200.00, nullptr},
    {"852", 0, 800.00, nullptr},   {"860", 0, 1500.00, nullptr},
};

// Each pair balances on its own, at 120 and at 350.
const Line EarlierNote[] = {
    {"401", 120.00, 0, "Opłata bankowa"}, {"130", 0, 120.00, "Opłata bankowa"},
    {"130", 350.00, 0, "Odsetki od lokaty"}, {"750", 0, 350.00, "Odsetki od lokaty"},
};

// Maps the symbol in column 1 to the Id in column 0 for every row. If a symbol repeats, the last
// row read wins.
QHash<QString, qint64> idsBySymbol(store::Database& db, const QString& table, const QString& symbolField)
{
    QHash<QString, qint64> ids;
    store::Statement q = db.prepare(QStringLiteral("SELECT Id, %1 FROM %2")
                                        .arg(symbolField, store::Tables(db).qualified({db.workDir(), table})));
    while (q.step())
        ids.insert(q.text(1), q.int64(0));
    return ids;
}

} // namespace

void addDemoClosing(store::Database& db, const QDate& today)
{
    const QDate lastMonth = today.addMonths(-1);
    const int year = lastMonth.year();
    const QHash<QString, qint64> accounts = idsBySymbol(db, table::Konta, QStringLiteral("SymbolKonta"));
    const QHash<QString, qint64> codes = idsBySymbol(db, table::KodyDok, QStringLiteral("Symbol"));
    const store::Tables tables(db);

    QList<qint64> funds;
    {
        store::Statement q = db.prepare(QStringLiteral("SELECT Identyfikator FROM %1").arg(tables.qualified({db.workDir(), table::Kasy})));
        while (q.step())
            funds << q.int64(0);
    }
    for (const qint64 fund : funds) {
        const QString folder = fundFolderPath(db.workDir(), int(fund));
        // A fund without that year's journal is skipped, not given one.
        if (!tables.exists({folder, dokTableName(year)}))
            continue;
        const QString docs = tables.qualified({folder, dokTableName(year)});
        const QString entries = tables.qualified({folder, dokPozTableName(year)});
        store::Transaction tx(db);
        auto addDocument = [&](int code, int number, const QDate& date, const QString& text, const QString& status,
                               const Line* lines, int count) {
            store::Statement d = db.prepare(QStringLiteral("INSERT INTO %1 (Rok, Mc, NrDokumentu, IdKoduDokumentu, "
                                                           "DataDokumentu, Tresc, Status, Blokada) VALUES (?, ?, ?, ?, ?, ?, ?, 0)")
                                                .arg(docs));
            d.bindInt(1, year).bindInt(2, date.month()).bindInt(3, number).bindInt(4, code);
            d.bindText(5, date.toString(Qt::ISODate)).bindText(6, text).bindText(7, status);
            d.exec();
            // Taken right after the document insert, so every entry refers to this document.
            const qint64 id = db.lastInsertRowId();
            store::Statement e = db.prepare(QStringLiteral("INSERT INTO %1 (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, "
                                                           "Tresc, Status) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                                .arg(entries));
            for (int i = 0; i < count; ++i) {
                // Resets the prepared statement so it can be bound and run again for the next
                // line.
                e.reset();
                e.bindInt(1, id).bindInt(2, i + 1).bindInt(3, accounts.value(QString::fromLatin1(lines[i].account)));
                e.bindDouble(4, lines[i].wn).bindDouble(5, lines[i].ma);
                e.bindText(6, lines[i].text ? QString::fromUtf8(lines[i].text) : QStringLiteral("Bilans otwarcia Roku"));
                e.bindText(7, status);
                e.exec();
            }
        };
        // The counts passed (5 here, 4 below) are the lengths of the arrays.
        addDocument(0, 1, QDate(year, 1, 1), QString(), QStringLiteral("A"), OpeningBalance, 5);
        // Without an NK code, the notes get code 0.
        const int note = int(codes.value(QStringLiteral("NK")));
        // With last month in March, notes go to January (number 101) and February (102). With last
        // month in February, back 2 falls in the previous December and is skipped, so only January
        // gets a note, numbered 102.
        for (int back = 2; back >= 1; --back) {
            const QDate month = lastMonth.addMonths(-back);
            if (month.year() != year)
                continue;
            addDocument(note, 103 - back, QDate(year, month.month(), 15), QStringLiteral("Nota za bank i lokatę"), QString(),
                        EarlierNote, 4);
        }
        tx.commit();
        db.noteWrite();
    }
}

} // namespace kzp::demo
