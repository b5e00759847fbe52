/*
 * Compares, for each closed month, the entries its latest automatic posting wrote with the entries
 * the posting plan would write now from that month's ledger sums, and records a ClosedMonthChanged
 * finding where they differ. Both sides become sorted text keys of account, side and amount in
 * grosze, so neither order nor noise below a grosz counts. The ledger sums are read once, up to
 * the closing date, and looked up per month.
 */
#include "maintenance/logic/ClosedMonthCheck.h"

#include "accounting/logic/MonthlyPosting.h"
#include "accounting/logic/PostingPlan.h"
#include "accounting/logic/PostingSums.h"
#include "common/MonthNames.h"
#include "data/TableNames.h"
#include "maintenance/logic/CheckedFund.h"
#include "maintenance/logic/JournalCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QRegularExpression>
#include <cmath>

namespace kzp {

namespace {

using Rule = CheckFinding::Rule;

// The last year purged behind balance rows (its SKOP_ copies name it); 0 when none was.
int lastPurgedYear(const CheckedFund& fund)
{
    // Example: a copy named SKOP_Pozyczki2019 gives 2019; case is ignored, and a name with
    // anything after the four digits does not count.
    static const QRegularExpression copy(QStringLiteral("^SKOP_[A-Z]+(\\d{4})$"), QRegularExpression::CaseInsensitiveOption);
    int last = 0;
    for (const QString& t : store::Tables(fund.db).names(fund.folder)) {
        const QRegularExpressionMatch m = copy.match(t);
        if (m.hasMatch())
            last = std::max(last, m.captured(1).toInt());
    }
    return last;
}

// An entry as account, side and amount in grosze, comparable whatever the order.
QString entryKey(qint64 account, bool debit, double amount)
{
    // Example: account 401 on the debit side with 12.5 gives 401|W|1250.
    return QStringLiteral("%1|%2|%3").arg(account).arg(debit ? 'W' : 'M').arg(std::llround(amount * 100));
}

QStringList writtenEntries(const CheckedFund& fund, int year, qint64 document)
{
    QStringList keys;
    store::Statement q = fund.db.prepare(
        QStringLiteral("SELECT coalesce(IdKonta, 0), coalesce(KwotaWN, 0), coalesce(KwotaMA, 0) FROM %1 "
                       "WHERE IdDokumentu = ?")
            .arg(fund.qualified(dokPozTableName(year))));
    q.bindInt(1, document);
    while (q.step()) {
        // A row is a debit whenever KwotaWN is not zero, so a row with amounts on both sides
        // counts only as its debit.
        const bool debit = q.real(1) != 0;
        keys << entryKey(q.int64(0), debit, debit ? q.real(1) : q.real(2));
    }
    // Sorted with duplicates kept: two equal entries must be matched by two.
    keys.sort();
    return keys;
}

QStringList plannedKeys(const CheckedFund& fund, const PostingSums& sums)
{
    QStringList keys;
    for (const PlannedEntry& e : plannedEntries(fund.dm, sums))
        keys << entryKey(e.account.toLongLong(), e.side == QStringLiteral("WN"), e.amount);
    keys.sort();
    return keys;
}

} // namespace

void checkClosedMonths(const CheckedFund& fund)
{
    if (!fund.closedUntil.isValid())
        return;
    const int purged = lastPurgedYear(fund);
    // The ledger's sums of every closed month at once: one pass over each table.
    const QHash<int, PostingSums> sums = PostingSums::readByMonth(fund.dm, QDate(purged + 1, 1, 1), fund.closedUntil);
    for (int year : journalYears(fund)) {
        if (year <= purged || year > fund.closedUntil.year() || !fund.hasTable(dokPozTableName(year)))
            continue;
        // The latest automatic posting of every month of the year.
        store::Statement q = fund.db.prepare(
            QStringLiteral("SELECT Mc, max(ID), NrDokumentu FROM %1 WHERE IdKoduDokumentu = 1 AND Status = 'A' "
                           "AND Tresc = ? AND Mc BETWEEN 1 AND 12 GROUP BY Mc ORDER BY Mc")
                .arg(fund.qualified(dokTableName(year))));
        q.bindText(1, MonthlyPosting::DocumentText);
        while (q.step()) {
            const int month = int(q.int64(0));
            const QDate first(year, month, 1);
            const QDate last(year, month, first.daysInMonth());
            // Months come in ascending order, so the first one ending after the closing date ends
            // the year; a month closed only part of the way is not checked.
            if (last > fund.closedUntil)
                break;
            const qint64 document = q.int64(1);
            // Sums are keyed by year * 100 + month (March 2021 is 202103); a month with no ledger
            // sums is compared against a default PostingSums.
            if (writtenEntries(fund, year, document) == plannedKeys(fund, sums.value(year * 100 + month)))
                continue;
            fund.add(Rule::ClosedMonthChanged, dokTableName(year), document,
                     QStringLiteral("Operacje zamkniętego miesiąca %1 %2 zmieniono po jego zaksięgowaniu: "
                                    "księgowanie miesięczne (dokument nr %3) nie zgadza się z zapisami członków.")
                         .arg(monthName(month))
                         .arg(year)
                         .arg(q.int64(2)));
        }
    }
}

} // namespace kzp
