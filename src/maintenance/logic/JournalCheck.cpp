/*
 * Checks each year's journal. It finds the years from the Dok<year> table names. For each year
 * that has an entries table, it reports documents whose debit and credit totals differ by half a
 * grosz or more, and entries whose account is missing from the chart. When the year before also
 * has both tables, it compares that year's opening-balance document with the closing balances
 * computed from the year before. Every finding goes to the fund through add, together with its
 * table and row id.
 */
#include "maintenance/logic/JournalCheck.h"

#include "cycle/logic/YearEndBalances.h"
#include "data/TableNames.h"
#include "maintenance/logic/CheckedFund.h"
#include "maintenance/logic/LedgerCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace kzp {

namespace {

using Rule = CheckFinding::Rule;

// Half a grosz: amounts that differ by less than this count as equal.
constexpr double Tolerance = 0.005;

void checkDocuments(const CheckedFund& fund, int year)
{
    const QString docs = dokTableName(year), entries = dokPozTableName(year);
    // The inner join leaves out documents that have no entries. total() gives 0.0 when every
    // amount is null, so missing amounts count as zero.
    store::Statement q = fund.db.prepare(
        QStringLiteral("SELECT d.ID, d.NrDokumentu, d.DataDokumentu, total(p.KwotaWN), total(p.KwotaMA) "
                       "FROM %1 d JOIN %2 p ON p.IdDokumentu = d.ID GROUP BY d.ID "
                       "HAVING abs(total(p.KwotaWN) - total(p.KwotaMA)) >= %3 ORDER BY d.ID")
            .arg(fund.qualified(docs), fund.qualified(entries))
            .arg(Tolerance));
    while (q.step())
        fund.add(Rule::DocumentUnbalanced, docs, q.int64(0),
                 QStringLiteral("Dokument nr %1 z dnia %2 nie bilansuje się: Wn %3 zł, Ma %4 zł.")
                     .arg(q.int64(1))
                     .arg(q.text(2), checkAmount(q.real(3)), checkAmount(q.real(4))));

    // The LEFT JOIN keeps an entry whose document is missing, and it is reported with a null
    // document number.
    store::Statement outside = fund.db.prepare(
        QStringLiteral("SELECT p.Id, p.Lp, p.IdKonta, d.NrDokumentu FROM %1 p LEFT JOIN %2 d ON d.ID = p.IdDokumentu "
                       "WHERE p.IdKonta IS NULL OR p.IdKonta NOT IN (SELECT Id FROM %3) ORDER BY p.Id")
            .arg(fund.qualified(entries), fund.qualified(docs),
                 store::Tables(fund.db).qualified({fund.db.workDir(), table::Konta})));
    // The second arg call fills %2 with the document number and %3 with the account; a null value
    // in either shows as "(brak)".
    while (outside.step())
        fund.add(Rule::EntryWithoutAccount, entries, outside.int64(0),
                 QStringLiteral("Zapis Lp. %1 dokumentu nr %2 wskazuje konto %3, którego nie ma w planie kont.")
                     .arg(outside.int64(1))
                     .arg(outside.isNull(3) ? QStringLiteral("(brak)") : QString::number(outside.int64(3)),
                          outside.isNull(2) ? QStringLiteral("(brak)") : QString::number(outside.int64(2))));
}

void checkOpeningBalance(const CheckedFund& fund, int year)
{
    const QString docs = dokTableName(year);
    qint64 document = 0;
    {
        // The first document with code 0 in ID order is the opening balance. If there is none, the
        // function returns without comparing anything.
        store::Statement q = fund.db.prepare(
            QStringLiteral("SELECT ID FROM %1 WHERE IdKoduDokumentu = 0 ORDER BY ID LIMIT 1").arg(fund.qualified(docs)));
        if (!q.step())
            return; // the year was not opened by a year closing
        document = q.int64(0);
    }
    struct Line {
        qint64 entry = 0;
        double debit = 0;
        double credit = 0;
    };
    QHash<qint64, Line> written;
    store::Statement q = fund.db.prepare(
        QStringLiteral("SELECT p.IdKonta, p.Id, coalesce(p.KwotaWN, 0), coalesce(p.KwotaMA, 0) FROM %1 p "
                       "JOIN %2 d ON d.ID = p.IdDokumentu WHERE d.IdKoduDokumentu = 0 AND p.IdKonta IS NOT NULL")
            .arg(fund.qualified(dokPozTableName(year)), fund.qualified(docs)));
    // Sums each account's lines and remembers the first entry id, so that a finding can point at
    // that entry.
    while (q.step()) {
        Line& line = written[q.int64(0)];
        if (line.entry == 0)
            line.entry = q.int64(1);
        line.debit += q.real(2);
        line.credit += q.real(3);
    }
    // Every account with a closing balance for year - 1 is compared, and an account absent from
    // the opening reads as zero. For example, Wn 100.00 expected against 99.996 written differs by
    // 0.004 and passes. Accounts written in the opening but not expected are not checked.
    for (const YearEndBalance& expected : yearEndBalances(fund.db, fund.folder, year - 1)) {
        const Line line = written.value(expected.account);
        if (std::fabs(line.debit - expected.debit) < Tolerance && std::fabs(line.credit - expected.credit) < Tolerance)
            continue;
        // The finding points at the account's first entry, or at the document itself when the
        // account has no line.
        fund.add(Rule::OpeningBalance, dokPozTableName(year), line.entry != 0 ? line.entry : document,
                 QStringLiteral("Bilans otwarcia roku %1 na koncie %2 (Wn %3 zł, Ma %4 zł) nie jest saldem zamknięcia "
                                "roku %5 (Wn %6 zł, Ma %7 zł).")
                     .arg(year)
                     .arg(expected.account)
                     .arg(checkAmount(line.debit), checkAmount(line.credit))
                     .arg(year - 1)
                     .arg(checkAmount(expected.debit), checkAmount(expected.credit)));
    }
}

} // namespace

QList<int> journalYears(const CheckedFund& fund)
{
    // The match ignores case and needs exactly four digits, so "DOK2003" matches and "Dok03" does
    // not.
    static const QRegularExpression name(QStringLiteral("^Dok(\\d{4})$"), QRegularExpression::CaseInsensitiveOption);
    QList<int> years;
    for (const QString& t : store::Tables(fund.db).names(fund.folder)) {
        const QRegularExpressionMatch m = name.match(t);
        if (m.hasMatch())
            years << m.captured(1).toInt();
    }
    std::sort(years.begin(), years.end());
    return years;
}

void checkJournal(const CheckedFund& fund)
{
    const QList<int> years = journalYears(fund);
    for (int year : years) {
        if (!fund.hasTable(dokPozTableName(year)))
            continue; // a journal without entries has nothing to balance
        checkDocuments(fund, year);
        // The opening balance is checked only when the year before has both its documents table
        // and its entries table.
        if (years.contains(year - 1) && fund.hasTable(dokPozTableName(year - 1)))
            checkOpeningBalance(fund, year);
    }
}

} // namespace kzp
