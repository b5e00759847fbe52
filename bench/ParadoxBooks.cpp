/*
 * Builds the Paradox copy of the synthetic fund in three steps. First, the fund is generated into
 * a temporary working directory. Second, addJournal writes a journal for each year of the fund's
 * history. Third, the whole directory is exported by writeParadoxDirectory, using the
 * administrator's initial password. The database lives only in an inner block that ends before the
 * export reads the folder, and the temporary directory is removed when makeParadoxBooks returns.
 */
#include "ParadoxBooks.h"

#include "SyntheticFund.h"

#include "data/FundTables.h"
#include "data/TableNames.h"
#include "data/WorkingDirectory.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Transaction.h"
#include "tools/ParadoxExport.h"

#include <QDate>
#include <QTemporaryDir>

#include <stdexcept>

namespace bench {

namespace {

// The journal of every year of the fund's history.
void addJournal(store::Database& db, const QString& folder, const FundSize& size)
{
    const int firstYear = 2000;
    // The months are rounded up to whole years, with at least one: 120 months gives 10 years, and
    // 121 gives 11.
    const int years = qMax(1, (size.contributionMonths + 11) / 12);
    const store::Tables tables(db);
    // Each year's document and entry tables are made before the transaction opens and before the
    // statements below are prepared against them.
    for (int year = firstYear; year < firstYear + years; ++year)
        kzp::FundTables(db).ensureYearTables(folder, year);
    store::Transaction tx(db);
    // The entries below use IdKonta 1 to 6, one for each of the six accounts inserted here.
    for (const char* a : {"100", "130", "240", "245", "851", "852"})
        db.exec(QStringLiteral("INSERT INTO main.Konta (SymbolKonta, NazwaKonta, RodzjKonta, Subkonto) "
                               "VALUES ('%1', 'Konto %1', 0, 0)").arg(QLatin1String(a)));
    for (int year = firstYear; year < firstYear + years; ++year) {
        store::Statement doc = db.prepare(
            QStringLiteral("INSERT INTO %1 (Rok, Mc, NrDokumentu, IdKoduDokumentu, DataDokumentu, Tresc, Status, Blokada) "
                           "VALUES (?, ?, ?, 1, ?, 'Dokument', '', 1)")
                .arg(tables.qualified({folder, kzp::dokTableName(year)})));
        store::Statement entry = db.prepare(
            QStringLiteral("INSERT INTO %1 (IdDokumentu, Lp, IdKonta, KwotaWN, KwotaMA, Tresc, Status) "
                           "VALUES (?, ?, ?, ?, ?, 'Dekret', '')")
                .arg(tables.qualified({folder, kzp::dokPozTableName(year)})));
        for (int d = 0; d < size.documents; ++d) {
            // Documents are spread evenly over the year: with 5,000 documents, document 2,500
            // falls 2500 * 365 / 5000 = 182 days after the first of January.
            const QDate date = QDate(year, 1, 1).addDays(d * 365 / qMax(1, size.documents));
            doc.reset();
            doc.bindInt(1, year);
            doc.bindInt(2, date.month());
            doc.bindInt(3, d + 1);
            doc.bindText(4, date.toString(Qt::ISODate));
            doc.exec();
            const qint64 id = db.lastInsertRowId();
            // Five pairs: each amount on the debit of one account and the credit of the next.
            for (int e = 0; e < 10; ++e) {
                // The amount depends on the pair and the document: e = 0 and 1 share 10 + d % 7,
                // and e = 2 and 3 share 20 + d % 7, so each pair balances.
                const double amount = 10.0 * (e / 2 + 1) + double(d % 7);
                entry.reset();
                entry.bindInt(1, id);
                entry.bindInt(2, e + 1);
                // The accounts rotate with the document. Document 0 uses accounts 1 to 6 and then
                // 1 to 4; document 1 starts at account 2.
                entry.bindInt(3, 1 + (e + d) % 6);
                entry.bindDouble(4, e % 2 == 0 ? amount : 0.0);
                entry.bindDouble(5, e % 2 == 1 ? amount : 0.0);
                entry.exec();
            }
        }
    }
    // A single commit writes every year's documents and entries.
    tx.commit();
}

} // namespace

void makeParadoxBooks(const QString& paradoxDir, const FundSize& size)
{
    QTemporaryDir ours;
    if (!ours.isValid())
        throw std::runtime_error("no temporary folder");
    {
        // The database exists only in this block, which ends before the export reads the same
        // folder.
        store::Database db;
        db.open(ours.path());
        const QString folder = makeSyntheticFund(db, ours.path(), size);
        addJournal(db, folder, size);
    }
    kzp::paradox::ExportOptions options;
    // The export is given the administrator's short name with the initial password.
    options.passwords.insert(QString::fromLatin1(kzp::WorkingDirectory::AdministratorShortName),
                             QString::fromLatin1(kzp::WorkingDirectory::InitialAdministratorPassword));
    kzp::paradox::writeParadoxDirectory(ours.path(), paradoxDir, options);
}

} // namespace bench
