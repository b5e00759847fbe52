/*
 * Reads the year's journal to give each account its opening-balance, earlier, turnover and
 * cumulative sums for a period, and derives netted opening and closing balances from them. Both
 * figure paths run the same grouped query: compute for one account and computeAll for every
 * account in one pass. periodEntries lists the entries that make up the turnover. compute with
 * withRows copies one account's entries into a temp table and points the WydrukPoz cursor at it,
 * until dropTempTable points the cursor back at the work folder's StrWydrukPoz.
 */
#include "accounting/logic/AccountTurnover.h"

#include "common/Dialogs.h"
#include "common/MoneyRounding.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "store/Tables.h"
#include "store/TempFolder.h"

namespace kzp {

namespace {

// Dates are bound as yyyy-MM-dd text; in that form string order is date order.
QString dateSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The year's journal a computation reads: the documents, their entries and the document codes.
struct Journal {
    explicit Journal(TDM& dm)
        : db(dm.database()), tables(db), docs(dm.TDokumenty.table()), entries(dm.TDokPoz.table()),
          codes({db.workDir(), table::KodyDok})
    {
    }
    // When either table is missing, callers return zero figures or empty maps without querying.
    bool exists() const { return tables.exists(docs) && tables.exists(entries); }
    QString figuresSql(bool oneAccount) const;
    QString periodEntriesSql(bool oneAccount) const;

    store::Database& db;
    const store::Tables tables;
    const store::TableRef docs, entries, codes;
};

// The figures' sums per account for the period ?1..?2, optionally of the one account ?3; each row is
// the account followed by the WN and MA sums of BO, earlier, turnover and cumulative turnover.
QString Journal::figuresSql(bool oneAccount) const
{
    // b: opening-balance entry dated on or before S; e: counted as earlier; t: turnover.
    return QStringLiteral(
               "SELECT a, total(CASE WHEN b THEN w END), total(CASE WHEN b THEN m END), "
               "total(CASE WHEN e THEN w END), total(CASE WHEN e THEN m END), "
               "total(CASE WHEN t THEN w END), total(CASE WHEN t THEN m END), "
               "total(CASE WHEN t OR (e AND NOT z) THEN w END), total(CASE WHEN t OR (e AND NOT z) THEN m END) "
               "FROM (SELECT p.IdKonta AS a, p.KwotaWN AS w, p.KwotaMA AS m, z, "
               "  (z AND d.DataDokumentu <= ?1) AS b, "
               "  (d.DataDokumentu < ?1 OR (z AND d.DataDokumentu = ?1)) AS e, "
               "  (d.DataDokumentu >= ?1 AND NOT (z AND d.DataDokumentu = ?1)) AS t "
               "  FROM %1 p JOIN (SELECT ID, DataDokumentu, coalesce(IdKoduDokumentu = 0, 0) AS z FROM %2) d "
               "  ON d.ID = p.IdDokumentu WHERE d.DataDokumentu <= ?2%3) GROUP BY a")
        .arg(tables.qualified(entries), tables.qualified(docs),
             oneAccount ? QStringLiteral(" AND p.IdKonta = ?3") : QString());
}

// The four summed figures of a row of figuresSql.
TurnoverFigures figuresOf(const store::Statement& q)
{
    // Column 0 is the account and the eight sums follow as WN, MA pairs. SQLite's total() gives
    // 0.0 when no entry matches, so no sum is null.
    TurnoverFigures figures;
    figures.bo = {q.real(1), q.real(2)};
    figures.earlier = {q.real(3), q.real(4)};
    figures.turnover = {q.real(5), q.real(6)};
    figures.cumulative = {q.real(7), q.real(8)};
    return figures;
}

// The opening and closing balances that follow from the sums.
void settleBalances(TurnoverFigures& figures)
{
    // Example: earlier sums of WN 500 and MA 200 net to an opening of 300 WN. With turnover of WN
    // 50 and MA 120, the closing is netted from 350 and 120, giving 230 WN.
    figures.opening = netted(figures.earlier);
    figures.closing = netted({figures.opening.wn + figures.turnover.wn, figures.opening.ma + figures.turnover.ma});
}

// The period's entries ?1..?2 with the fields of STR_WYDRUK_POZ, in journal order (document date,
// code, number, then Lp); optionally of the one account ?3, otherwise ordered by account first.
QString Journal::periodEntriesSql(bool oneAccount) const
{
    return QStringLiteral(
               "SELECT p.IdKonta, d.DataDokumentu, d.NrDokumentu, k.Symbol, p.KwotaWN, p.KwotaMA, "
               "CASE WHEN p.Status = 'A' THEN substr('.' || coalesce(p.Tresc, ''), 1, 60) ELSE p.Tresc END, p.Lp "
               "FROM %1 p JOIN %2 d ON d.ID = p.IdDokumentu LEFT JOIN %3 k ON k.Id = d.IdKoduDokumentu "
               "WHERE d.DataDokumentu >= ?1 AND d.DataDokumentu <= ?2 "
               "AND NOT (coalesce(d.IdKoduDokumentu = 0, 0) AND d.DataDokumentu = ?1)%4 "
               "ORDER BY %5d.DataDokumentu, d.IdKoduDokumentu, d.NrDokumentu, d.ID, p.Lp, p.Id")
        .arg(tables.qualified(entries), tables.qualified(docs), tables.qualified(codes),
             oneAccount ? QStringLiteral(" AND p.IdKonta = ?3") : QString(),
             oneAccount ? QString() : QStringLiteral("p.IdKonta, "));
}

} // namespace

AmountPair netted(const AmountPair& pair)
{
    // Sums of amounts in grosze leave binary residues (0.10 + 0.20 - 0.30 is not 0); a balance
    // that is nothing to the grosz is no balance on either side.
    if (roundMoney(pair.wn - pair.ma, 2) == 0)
        return {0, 0};
    // The larger side keeps the difference: {40, 100} becomes {0, 60}.
    if (pair.wn > pair.ma)
        return {pair.wn - pair.ma, 0};
    return {0, pair.ma - pair.wn};
}

bool AccountTurnover::createTempTable()
{
    // Dropping first means a repeated call starts from an empty copy.
    dropTempTable();
    store::Database& db = m_dm.database();
    try {
        store::Tables(db).createLike({store::TempFolder, TempName}, {db.workDir(), table::StrWydrukPoz});
    } catch (const store::StoreError&) {
        m_dialogs.error(TempError);
        return false;
    }
    // The cursor is closed before it is rebound and is left closed; compute opens it once the rows
    // are in.
    store::Cursor& rows = m_dm.WydrukPoz;
    rows.close();
    rows.setTable({store::TempFolder, TempName});
    return true;
}

void AccountTurnover::dropTempTable()
{
    store::Cursor& rows = m_dm.WydrukPoz;
    rows.close();
    store::Database& db = m_dm.database();
    const store::Tables tables(db);
    // Dropping only when the table is present lets this run when no temp table was made, as at the
    // end of every statement.
    if (tables.exists({store::TempFolder, TempName}))
        tables.drop({store::TempFolder, TempName});
    rows.setTable({db.workDir(), table::StrWydrukPoz});
}

TurnoverFigures AccountTurnover::compute(int account, const QDate& start, const QDate& end)
{
    TurnoverFigures figures;
    // Without rows this call never fails, so its result is ignored.
    compute(account, start, end, false, figures);
    return figures;
}

bool AccountTurnover::compute(int account, const QDate& start, const QDate& end, bool withRows,
                              TurnoverFigures& figures)
{
    // If the temp table can't be made, figures are left as the caller passed them.
    if (withRows && !createTempTable())
        return false;
    figures = TurnoverFigures();
    const Journal journal(m_dm);
    if (journal.exists()) {
        store::Statement q = journal.db.prepare(journal.figuresSql(true));
        q.bindText(1, dateSql(start)).bindText(2, dateSql(end)).bindInt(3, account);
        // No row means the account has no entries up to the end; the figures stay zero and settle
        // to zero balances.
        if (q.step())
            figures = figuresOf(q);
        if (withRows)
            appendRows(account, start, end);
    }
    settleBalances(figures);
    // Opened even when the journal is missing, in which case the temp table is empty.
    if (withRows)
        m_dm.WydrukPoz.open();
    return true;
}

std::unordered_map<int, TurnoverFigures> AccountTurnover::computeAll(const QDate& start, const QDate& end)
{
    std::unordered_map<int, TurnoverFigures> all;
    const Journal journal(m_dm);
    if (!journal.exists())
        return all;
    // Every entry dated up to the end falls in exactly one of earlier and turnover. A code-0
    // document on the first day counts as earlier and as BO, not as turnover. Cumulative takes
    // turnover plus the earlier entries outside code 0, that is, all movements up to the end
    // except BO.
    store::Statement q = journal.db.prepare(journal.figuresSql(false));
    q.bindText(1, dateSql(start)).bindText(2, dateSql(end));
    while (q.step()) {
        TurnoverFigures figures = figuresOf(q);
        settleBalances(figures);
        // GROUP BY a gives one row per account, so emplace never meets the same key twice.
        all.emplace(int(q.int64(0)), figures);
    }
    return all;
}

std::unordered_map<int, std::vector<PeriodEntry>> AccountTurnover::periodEntries(const QDate& start, const QDate& end)
{
    std::unordered_map<int, std::vector<PeriodEntry>> all;
    const Journal journal(m_dm);
    if (!journal.exists())
        return all;
    // The query leaves out code-0 documents dated on the first day, exactly as figuresSql leaves
    // them out of turnover, so an account's listed WN and MA add up to its turnover pair. Rows
    // come ordered by account first, so each vector is in journal order.
    store::Statement q = journal.db.prepare(journal.periodEntriesSql(false));
    q.bindText(1, dateSql(start)).bindText(2, dateSql(end));
    while (q.step())
        all[int(q.int64(0))].push_back({QDate::fromString(q.text(1), Qt::ISODate), q.text(3), int(q.int64(2)),
                                        q.text(6), q.real(4), q.real(5)});
    return all;
}

void AccountTurnover::appendRows(int account, const QDate& start, const QDate& end)
{
    const Journal journal(m_dm);
    try {
        // The INSERT's column list follows the SELECT's column order: k.Symbol goes to
        // KodDokumentu, and the status A text with its dot goes to Tresc.
        store::Statement q = journal.db.prepare(
            QStringLiteral("INSERT INTO %1 (IdKonta, DataDokumentu, NrDokumentu, KodDokumentu, KwotaWN, KwotaMA, Tresc, Lp) ")
                .arg(journal.tables.qualified({store::TempFolder, TempName}))
            + journal.periodEntriesSql(true));
        q.bindText(1, dateSql(start)).bindText(2, dateSql(end)).bindInt(3, account);
        q.exec();
    } catch (const store::StoreError& e) {
        // The error is reported and not passed on, so compute still opens the cursor and returns
        // true.
        m_dialogs.error(store::describeStoreError(e), QStringLiteral("Zapis w WydrukPoz !!!"));
    }
}

} // namespace kzp
