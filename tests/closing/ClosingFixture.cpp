/*
 * Reads the fund's closing date and the 2004 opening-balance documents back from the store, and
 * rewrites a 2003 entry in place with SQL.
 */
#include "ClosingFixture.h"

#include "data/TableNames.h"
#include "store/Statement.h"
#include "store/Tables.h"

namespace kzp::test {

QDate ClosingFixture::closingDate()
{
    m_dm->TKasy.refresh();
    return m_dm->TKasy.field("DataZamkniecia").asDate();
}

QList<QVariantList> ClosingFixture::openingEntries()
{
    // When the 2004 document table does not exist, the result is empty instead of a query against
    // a missing table.
    if (!store::Tables(m_db).exists({m_fundFolder, dokTableName(2004)}))
        return {};
    // Entries are chosen through a subquery on the 2004 documents of code 0; rows() returns one
    // list of the three named columns per entry.
    return rows(dokPozTableName(2004), {"IdKonta", "KwotaWN", "KwotaMA"},
                QStringLiteral("IdDokumentu IN (SELECT ID FROM %1 WHERE IdKoduDokumentu = 0)")
                    .arg(store::Tables(m_db).qualified({m_fundFolder, dokTableName(2004)})));
}

int ClosingFixture::openingDocuments()
{
    if (!store::Tables(m_db).exists({m_fundFolder, dokTableName(2004)}))
        return 0;
    return int(rows(dokTableName(2004), {"ID"}, QStringLiteral("IdKoduDokumentu = 0")).size());
}

void ClosingFixture::markPostedEntry(int document, int lp, const QString& text)
{
    store::Statement q = m_db.prepare(QStringLiteral("UPDATE %1 SET Status = 'A', Tresc = ? WHERE IdDokumentu = ? AND Lp = ?")
                                          .arg(store::Tables(m_db).qualified({m_fundFolder, dokPozTableName(2003)})));
    q.bind(1, text).bind(2, document).bind(3, lp);
    q.exec();
    m_db.noteWrite();
}

} // namespace kzp::test
