/*
 * Maps the previous program's files to our tables and lists them in the order they are carried
 * over. Shared tables come from one fixed list and each fund's base tables from another, while
 * year and month tables are recognised by file-name patterns. Each entry carries our table name,
 * its structure, the fields it cannot do without, and the kind TakeoverLinks checks links by.
 * shared and ofFund append to the caller's list and answer an error message, empty on success.
 */
#include "maintenance/logic/TakeoverTables.h"

#include "data/Catalogue.h"
#include "data/TableNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace kzp {

namespace {

// The file of that table in the folder's list, whatever its letter case; empty when absent.
QString findFile(const QStringList& files, const QString& table)
{
    // The match ignores letter case, so "KASY.DB" and "kasy.db" both count; the first match in the
    // list wins.
    for (const QString& f : files)
        if (f.compare(table + QStringLiteral(".db"), Qt::CaseInsensitive) == 0)
            return f;
    return QString();
}

QString joined(const QString& folder, const QString& file)
{
    // An empty folder stands for the working directory, giving a bare "kasy.db"; otherwise the
    // result is "Kas3/RATY.DB".
    return folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
}

struct SharedTable {
    QString name;
    store::TableStructure structure;
    QStringList keys;
    TakeoverKind kind;
};

QList<SharedTable> sharedTables()
{
    using K = TakeoverKind;
    // List order is carrying order. An empty key list means no field is required. Konta sits among
    // the shared tables, so accounts are accepted before any fund's entries and operation map are
    // checked against them.
    return {{table::Hasla, Catalogue::hasla(), {"Identyfikator"}, K::Users},
            {table::Kasy, Catalogue::kasy(), {"Identyfikator"}, K::Funds},
            {table::Parametry, Catalogue::parametry(), {}, K::Plain},
            {table::Operacje, Catalogue::operacje(), {"Operacja"}, K::Plain},
            {table::Forma, Catalogue::forma(), {"Forma"}, K::Plain},
            {table::Dzialy, Catalogue::dzialy(), {"Identyfikator"}, K::Plain},
            {table::Opisy, Catalogue::opisy(), {}, K::Plain},
            {table::KodyDok, Catalogue::kodyDok(), {"Id"}, K::Plain},
            {table::Konta, Catalogue::konta(), {"Id"}, K::Accounts},
            {table::StrWydrukPoz, Catalogue::strWydrukPoz(), {}, K::Plain}};
}

QList<SharedTable> fundBaseTables()
{
    using K = TakeoverKind;
    // Members come before loans, contributions and loans before repayments, matching the links
    // TakeoverLinks checks.
    return {{table::Czlonkowie, Catalogue::czlonkowie(), {"IdentyfikatorPracownika"}, K::Members},
            {table::Pozyczki, Catalogue::pozyczki(), {"Identyfikator", "IdentyfikatorPracownika"}, K::Loans},
            {table::Wplaty, Catalogue::wplaty(), {"Identyfikator", "IdentyfikatorPracownika"}, K::Contributions},
            {table::Raty, Catalogue::raty(), {"Identyfikator", "IdentyfikatorPozyczki"}, K::Repayments},
            {table::OperacjeKonta, Catalogue::operacjeKonta(), {"Operacja", "Id_Konta"}, K::AccountMap},
            {table::NumeryDok, Catalogue::numeryDok(), {"Rok", "IdKoduDok"}, K::Counters}};
}

// A year's journal or a month's deductions, by the file's name.
std::optional<TakeoverTable> yearOrMonthTable(const QString& folder, const QString& file)
{
    using K = TakeoverKind;
    static const QRegularExpression documents(QStringLiteral("^Dok(\\d{4})\\.db$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entries(QStringLiteral("^DokPoz(\\d{4})\\.db$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The month is 1 to 12 without a leading zero. "POTR200312.db" is December 2003 and
    // "POTR20035.db" is May 2003, while "POTR200313.db" is not recognised.
    static const QRegularExpression deductions(QStringLiteral("^POTR(\\d{4})(1[0-2]|[1-9])\\.db$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const auto m = documents.match(file); m.hasMatch()) {
        const int year = m.captured(1).toInt();
        return TakeoverTable{joined(folder, file), folder, dokTableName(year), Catalogue::dokumenty(), {"ID"},
                             K::Documents, year};
    }
    if (const auto m = entries.match(file); m.hasMatch()) {
        const int year = m.captured(1).toInt();
        return TakeoverTable{joined(folder, file), folder, dokPozTableName(year), Catalogue::dokPozycje(),
                             {"Id", "IdDokumentu", "IdKonta"}, K::Entries, year};
    }
    if (const auto m = deductions.match(file); m.hasMatch()) {
        const int year = m.captured(1).toInt(), month = m.captured(2).toInt();
        return TakeoverTable{joined(folder, file), folder, potrTableName(year, month), Catalogue::potracenia(),
                             {"Identyfikator", "IdentyfikatorPracownika"}, K::Deductions, year, month};
    }
    return std::nullopt;
}

} // namespace

std::optional<TakeoverTable> TakeoverTables::ofFile(const QString& folder, const QString& file)
{
    // For the working directory only the shared list is searched. For a fund folder the base list
    // is searched first, then the year and month patterns. findFile on a one-name list gives the
    // case-insensitive comparison.
    for (const SharedTable& t : folder.isEmpty() ? sharedTables() : fundBaseTables())
        if (!findFile({file}, t.name).isEmpty())
            return TakeoverTable{joined(folder, file), folder, t.name, t.structure, t.keys, t.kind};
    return folder.isEmpty() ? std::nullopt : yearOrMonthTable(folder, file);
}

QString TakeoverTables::shared(const legacy::Source& source, QList<TakeoverTable>& out)
{
    const QStringList files = source.tables(QString());
    for (const SharedTable& t : sharedTables()) {
        const QString file = findFile(files, t.name);
        if (file.isEmpty()) {
            // Only the fund register is required. Without it the folder is not taken as a working
            // directory, though tables listed before it may already be in out. Any other missing
            // shared table is skipped.
            if (t.kind == TakeoverKind::Funds)
                return QStringLiteral("W folderze nie ma tabeli kas %1.db: to nie jest katalog roboczy programu.")
                    .arg(t.name);
            continue;
        }
        // sourcePath keeps the file's real name as found, while name is ours, so the file's letter
        // case never reaches our tables.
        out.append({file, QString(), t.name, t.structure, t.keys, t.kind});
    }
    return QString();
}

QString TakeoverTables::ofFund(const legacy::Source& source, const QString& folder, QList<TakeoverTable>& out)
{
    using K = TakeoverKind;
    const QStringList files = source.tables(folder);
    for (const SharedTable& t : fundBaseTables()) {
        const QString file = findFile(files, t.name);
        // Every base table is required. The first missing one ends the fund with a message, and
        // the base tables found before it stay in out.
        if (file.isEmpty())
            return QStringLiteral("Brak zbioru : %1/%2.DB !!!").arg(folder, t.name);
        out.append({joined(folder, file), folder, t.name, t.structure, t.keys, t.kind});
    }

    QList<TakeoverTable> years, months;
    for (const QString& file : files)
        if (const std::optional<TakeoverTable> t = yearOrMonthTable(folder, file))
            (t->kind == K::Deductions ? months : years).append(*t);
    // A year's documents before its entries; months in calendar order.
    std::sort(years.begin(), years.end(), [](const TakeoverTable& a, const TakeoverTable& b) {
        // Within a year, documents come before entries so their IDs are known when entries are
        // checked. Equal kinds compare false, keeping the order strict. Example: DokPoz2003,
        // Dok2004, Dok2003 sort to Dok2003, DokPoz2003, Dok2004.
        return a.year != b.year ? a.year < b.year : a.kind == K::Documents && b.kind == K::Entries;
    });
    std::sort(months.begin(), months.end(), [](const TakeoverTable& a, const TakeoverTable& b) {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    });
    out << years << months;
    return QString();
}

} // namespace kzp
