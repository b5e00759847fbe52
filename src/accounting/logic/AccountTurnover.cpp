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

QString dateSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

AmountPair netted(const AmountPair& pair)
{
    // Sums of amounts in grosze leave binary residues (0.10 + 0.20 - 0.30 is not 0); a balance
    // that is nothing to the grosz is no balance on either side.
    if (roundMoney(pair.wn - pair.ma, 2) == 0)
        return {0, 0};
    if (pair.wn > pair.ma)
        return {pair.wn - pair.ma, 0};
    return {0, pair.ma - pair.wn};
}

bool AccountTurnover::createTempTable()
{
    dropTempTable();
    store::Database& db = m_dm.database();
    try {
        store::Tables(db).createLike({store::TempFolder, TempName}, {db.workDir(), table::StrWydrukPoz});
    } catch (const store::StoreError&) {
        m_dialogs.error(TempError);
        return false;
    }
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
    if (tables.exists({store::TempFolder, TempName}))
        tables.drop({store::TempFolder, TempName});
    rows.setTable({db.workDir(), table::StrWydrukPoz});
}

TurnoverFigures AccountTurnover::compute(int account, const QDate& start, const QDate& end)
{
    TurnoverFigures figures;
    compute(account, start, end, false, figures);
    return figures;
}

bool AccountTurnover::compute(int account, const QDate& start, const QDate& end, bool withRows,
                              TurnoverFigures& figures)
{
    if (withRows && !createTempTable())
        return false;
    figures = TurnoverFigures();
    store::Database& db = m_dm.database();
    const store::Tables tables(db);
    const store::TableRef docs = m_dm.TDokumenty.table();
    const store::TableRef entries = m_dm.TDokPoz.table();
    if (tables.exists(docs) && tables.exists(entries)) {
        // b: opening-balance entry dated on or before S; e: counted as earlier; t: turnover.
        store::Statement q = db.prepare(
            QStringLiteral(
                "SELECT total(CASE WHEN b THEN w END), total(CASE WHEN b THEN m END), "
                "total(CASE WHEN e THEN w END), total(CASE WHEN e THEN m END), "
                "total(CASE WHEN t THEN w END), total(CASE WHEN t THEN m END), "
                "total(CASE WHEN t OR (e AND NOT z) THEN w END), total(CASE WHEN t OR (e AND NOT z) THEN m END) "
                "FROM (SELECT p.KwotaWN AS w, p.KwotaMA AS m, z, "
                "  (z AND d.DataDokumentu <= ?1) AS b, "
                "  (d.DataDokumentu < ?1 OR (z AND d.DataDokumentu = ?1)) AS e, "
                "  (d.DataDokumentu >= ?1 AND NOT (z AND d.DataDokumentu = ?1)) AS t "
                "  FROM %1 p JOIN (SELECT ID, DataDokumentu, coalesce(IdKoduDokumentu = 0, 0) AS z FROM %2) d "
                "  ON d.ID = p.IdDokumentu WHERE p.IdKonta = ?3 AND d.DataDokumentu <= ?2)")
                .arg(tables.qualified(entries), tables.qualified(docs)));
        q.bindText(1, dateSql(start)).bindText(2, dateSql(end)).bindInt(3, account);
        if (q.step()) {
            figures.bo = {q.real(0), q.real(1)};
            figures.earlier = {q.real(2), q.real(3)};
            figures.turnover = {q.real(4), q.real(5)};
            figures.cumulative = {q.real(6), q.real(7)};
        }
        if (withRows)
            appendRows(account, start, end);
    }
    figures.opening = netted(figures.earlier);
    figures.closing = netted({figures.opening.wn + figures.turnover.wn, figures.opening.ma + figures.turnover.ma});
    if (withRows)
        m_dm.WydrukPoz.open();
    return true;
}

void AccountTurnover::appendRows(int account, const QDate& start, const QDate& end)
{
    store::Database& db = m_dm.database();
    const store::Tables tables(db);
    try {
        store::Statement q = db.prepare(
            QStringLiteral(
                "INSERT INTO %1 (IdKonta, DataDokumentu, NrDokumentu, KodDokumentu, KwotaWN, KwotaMA, Tresc, Lp) "
                "SELECT p.IdKonta, d.DataDokumentu, d.NrDokumentu, k.Symbol, p.KwotaWN, p.KwotaMA, "
                "CASE WHEN p.Status = 'A' THEN substr('.' || coalesce(p.Tresc, ''), 1, 60) ELSE p.Tresc END, p.Lp "
                "FROM %2 p JOIN %3 d ON d.ID = p.IdDokumentu LEFT JOIN %4 k ON k.Id = d.IdKoduDokumentu "
                "WHERE p.IdKonta = ?3 AND d.DataDokumentu >= ?1 AND d.DataDokumentu <= ?2 "
                "AND NOT (coalesce(d.IdKoduDokumentu = 0, 0) AND d.DataDokumentu = ?1) "
                "ORDER BY d.DataDokumentu, d.IdKoduDokumentu, d.NrDokumentu, d.ID, p.Lp, p.Id")
                .arg(tables.qualified({store::TempFolder, TempName}), tables.qualified(m_dm.TDokPoz.table()),
                     tables.qualified(m_dm.TDokumenty.table()), tables.qualified({db.workDir(), table::KodyDok})));
        q.bindText(1, dateSql(start)).bindText(2, dateSql(end)).bindInt(3, account);
        q.exec();
    } catch (const store::StoreError& e) {
        m_dialogs.error(store::describeStoreError(e), QStringLiteral("Zapis w WydrukPoz !!!"));
    }
}

} // namespace kzp
