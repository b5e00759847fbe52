/*
 * Turns the month's posting sums into the list of entries to write. The operation map is read in
 * the table's stored order and passed over three times: loans paid out ("XX") first, then the
 * entry fee, contribution and refund rows ("10", "20", "50"), then installments ("30"). Within
 * each pass the map's order holds, and the resulting list's order becomes the entries' numbering.
 * A row yields an entry only when its amount, rounded to the grosz, is above zero.
 */
#include "accounting/logic/PostingPlan.h"

#include "accounting/logic/PostingSums.h"
#include "common/MoneyRounding.h"
#include "data/TDM.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp {

namespace {

// One row of the operation map, in the map table's order.
struct MapRow {
    QString operation;
    QVariant account;
    QString side;
    QString form;
};

QList<MapRow> mapRows(TDM& dm)
{
    QList<MapRow> rows;
    store::Statement q = dm.database().prepare(
        QStringLiteral("SELECT \"Operacja\", \"Id_Konta\", \"Strona\", \"Forma\" FROM %1 ORDER BY rowid")
            .arg(store::Tables(dm.database()).qualified(dm.TOperKonta.table())));
    // A null account is kept as an invalid `QVariant`, not as 0.
    while (q.step())
        rows.append({q.text(0), q.isNull(1) ? QVariant() : QVariant(q.int64(1)), q.text(2), q.text(3)});
    return rows;
}

// Every code not named here gets "Spłata pożyczki"; `plannedEntries` asks for it only with "30".
QString entryText(const QString& operation)
{
    if (operation == QStringLiteral("XX"))
        return QStringLiteral("Pobrane pożyczki");
    if (operation == QStringLiteral("10"))
        return QStringLiteral("Wpisowe");
    if (operation == QStringLiteral("20"))
        return QStringLiteral("Składki");
    if (operation == QStringLiteral("50"))
        return QStringLiteral("Zwrot wkładu");
    return QStringLiteral("Spłata pożyczki");
}

} // namespace

QList<PlannedEntry> plannedEntries(TDM& dm, const PostingSums& sums)
{
    const QList<MapRow> map = mapRows(dm);
    QList<PlannedEntry> result;
    const auto postRow = [&](const MapRow& row, double amount) {
        // The rounded sum decides whether there is anything to post; the stored amount is rounded
        // to the grosz like every stored sum.
        const double rounded = roundMoney(amount, 2);
        // A sum of 0.004 rounds to 0.00 and posts nothing, and neither does a zero or negative
        // sum.
        if (rounded > 0)
            result.append({row.account, row.side, rounded, entryText(row.operation)});
    };
    for (const MapRow& row : map)
        if (row.operation == QStringLiteral("XX"))
            postRow(row, sums.loans);
    for (const MapRow& row : map)
        if (row.operation == QStringLiteral("10") || row.operation == QStringLiteral("20")
            || row.operation == QStringLiteral("50"))
            postRow(row, sums.kindOf(row.operation)->forMapForm(row.form));
    for (const MapRow& row : map)
        if (row.operation == QStringLiteral("30"))
            postRow(row, sums.installments.forMapForm(row.form));
    return result;
}

} // namespace kzp
