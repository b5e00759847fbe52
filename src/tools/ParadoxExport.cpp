/*
 * Writes a copy of the working directory in the previous program's Paradox layout. Shared tables
 * go into the target's root, and each fund listed in kasy gets its own folder with its tables.
 * Each table's structure comes from TakeoverTables; a table without one is not written. Rows are
 * read in identifier order and converted to legacy values. Users' passwords are replaced by plain
 * passwords from the options, and known-bad rows can be added to the first fund so the takeover
 * has something to refuse. makeParadoxDirectory builds everything in a temporary sibling folder
 * and renames it only when the whole export has succeeded.
 */
#include "tools/ParadoxExport.h"

#include "data/Catalogue.h"
#include "data/TableNames.h"
#include "legacy/ParadoxWriter.h"
#include "legacy/Password.h"
#include "maintenance/logic/TakeoverTables.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace kzp::paradox {

namespace {

// The spellings of the shared tables in the previous program's working directory.
const QHash<QString, QString>& sharedFileNames()
{
    // Built once on first use. Keys are our table names and are compared case-insensitively by
    // paradoxFileName.
    static const QHash<QString, QString> names{
        {table::Hasla, QStringLiteral("hasla.DB")},       {table::Kasy, QStringLiteral("kasy.db")},
        {table::Parametry, QStringLiteral("Parametry.db")}, {table::Operacje, QStringLiteral("Operacje.db")},
        {table::Forma, QStringLiteral("Forma.db")},       {table::Dzialy, QStringLiteral("Dzialy.db")},
        {table::Opisy, QStringLiteral("Opisy.DB")},       {table::KodyDok, QStringLiteral("KodyDok.db")},
        {table::Konta, QStringLiteral("Konta.DB")},       {table::StrWydrukPoz, QStringLiteral("STR_WYDRUK_POZ.DB")},
    };
    return names;
}

// The previous program kept the users' passwords in a field of 10 characters.
constexpr int kPlainPasswordWidth = 10;

// Every store type has its legacy counterpart; anything outside the switch becomes Other.
legacy::FieldType legacyType(store::FieldType t)
{
    switch (t) {
    case store::FieldType::AutoInc: return legacy::FieldType::AutoInc;
    case store::FieldType::Integer: return legacy::FieldType::Integer;
    case store::FieldType::Smallint: return legacy::FieldType::Smallint;
    case store::FieldType::String: return legacy::FieldType::String;
    case store::FieldType::Money: return legacy::FieldType::Money;
    case store::FieldType::Float: return legacy::FieldType::Float;
    case store::FieldType::Date: return legacy::FieldType::Date;
    case store::FieldType::Boolean: return legacy::FieldType::Boolean;
    case store::FieldType::Memo: return legacy::FieldType::Memo;
    }
    return legacy::FieldType::Other;
}

// The structure of one of our tables as the previous program kept it, in the working directory
// (folder "") or a fund folder; none for a table of ours it did not have.
std::optional<store::TableStructure> paradoxStructure(const QString& folder, const QString& table)
{
    // The structure is looked up by the file "<table>.db" in the given folder.
    const std::optional<TakeoverTable> t = TakeoverTables::ofFile(folder, table + QStringLiteral(".db"));
    return t ? std::optional(t->structure) : std::nullopt;
}

// A NULL, an empty date text and an empty string all become the empty value. Booleans are any
// nonzero integer, and dates are parsed from ISO text.
legacy::Value valueOf(const store::Statement& q, int column, store::FieldType type)
{
    if (q.isNull(column))
        return std::monostate{};
    switch (type) {
    case store::FieldType::AutoInc:
    case store::FieldType::Integer:
    case store::FieldType::Smallint:
        return q.int64(column);
    case store::FieldType::Money:
    case store::FieldType::Float:
        return q.real(column);
    case store::FieldType::Boolean:
        return q.int64(column) != 0;
    case store::FieldType::Date: {
        const QString text = q.text(column);
        if (text.isEmpty())
            return std::monostate{};
        return QDate::fromString(text, Qt::ISODate);
    }
    case store::FieldType::String:
    case store::FieldType::Memo: {
        const QString text = q.text(column);
        if (text.isEmpty())
            return std::monostate{};
        return text;
    }
    }
    return std::monostate{};
}

using Rows = QList<QList<legacy::Value>>;

// Every row of one of our tables, its stored fields in the structure's order, in the order of its
// identifier.
Rows readRows(store::Database& db, const store::TableRef& ref, const store::TableStructure& structure)
{
    // Columns follow the structure's order so that values line up with paradoxFields. An AutoInc
    // field, if the structure has one, replaces rowid as the sort order.
    QStringList columns;
    QString order = QStringLiteral("rowid");
    for (const store::FieldDef& f : structure.fields) {
        columns << store::quoteIdentifier(f.name);
        if (f.type == store::FieldType::AutoInc)
            order = store::quoteIdentifier(f.name);
    }
    store::Statement q = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                        .arg(columns.join(QLatin1Char(',')), store::Tables(db).qualified(ref), order));
    Rows rows;
    while (q.step()) {
        QList<legacy::Value> row;
        row.reserve(structure.fields.size());
        for (int i = 0; i < structure.fields.size(); ++i)
            row.append(valueOf(q, i, structure.fields[i].type));
        rows.append(std::move(row));
    }
    return rows;
}

// Gives 0 when there are no rows or no integers in the column, so an added row in an empty table
// gets identifier 1.
qint64 highest(const Rows& rows, int column)
{
    qint64 top = 0;
    for (const QList<legacy::Value>& r : rows)
        if (const qint64* n = std::get_if<qint64>(&r[column]))
            top = qMax(top, *n);
    return top;
}

// A field missing from the structure stops the export with its name.
int columnOf(const store::TableStructure& s, const char* name)
{
    const int i = s.indexOf(QString::fromLatin1(name));
    if (i < 0)
        throw std::runtime_error(QStringLiteral("Brak pola %1 w katalogu tabel").arg(QLatin1String(name)).toStdString());
    return i;
}

// Rows that break the books' keys and links, added to the tables of the first fund: the takeover
// must refuse and list each of them.
void addBrokenRows(const QString& folder, const QString& table, const store::TableStructure& s, Rows& rows,
                   QStringList& said)
{
    // Named as the takeover's report names the file: "Kas1/RATY.DB".
    const QString where = folder + QLatin1Char('/') + paradoxFileName(table);
    // A row with one default-constructed value per field of the structure.
    auto blankRow = [&] { return QList<legacy::Value>(s.fields.size()); };
    if (table.compare(table::Raty, Qt::CaseInsensitive) == 0) {
        QList<legacy::Value> r = blankRow();
        // One past the highest identifier, so 57 gives 58. The repayment points at loan 999999 and
        // carries a fixed date, amount and document.
        const qint64 id = highest(rows, columnOf(s, "Identyfikator")) + 1;
        r[columnOf(s, "Identyfikator")] = id;
        r[columnOf(s, "IdentyfikatorPozyczki")] = qint64(999999);
        r[columnOf(s, "DataOperacji")] = QDate(2003, 5, 31);
        r[columnOf(s, "Operacja")] = QStringLiteral("30");
        r[columnOf(s, "Kwota")] = 100.0;
        r[columnOf(s, "NrDokumentu")] = QStringLiteral("Spłata bez pożyczki");
        rows.append(r);
        said << QStringLiteral("%1: spłata nr %2 pożyczki 999999, której nie ma").arg(where).arg(id);
    } else if (table.compare(table::Wplaty, Qt::CaseInsensitive) == 0) {
        // The first row is copied so that every other field stays valid; only identifier, date and
        // document change.
        QList<legacy::Value> r = rows.isEmpty() ? blankRow() : rows.first();
        const qint64 id = highest(rows, columnOf(s, "Identyfikator")) + 1;
        r[columnOf(s, "Identyfikator")] = id;
        // A day number past the calendar: the file's own form of a date that is not a date.
        r[columnOf(s, "DataOperacji")] = qint64(99999999);
        r[columnOf(s, "NrDokumentu")] = QStringLiteral("Data nie jest datą");
        rows.append(r);
        said << QStringLiteral("%1: wpłata nr %2 z datą, która nie jest datą").arg(where).arg(id);
    } else if (table.compare(table::NumeryDok, Qt::CaseInsensitive) == 0) {
        // A second counter is made for the same year and document code. The first row is copied,
        // or with an empty table a base counter (2003, month 5, code 1, number 7) is added first.
        // The copy then gets number 12345.
        QList<legacy::Value> r = blankRow();
        if (!rows.isEmpty()) {
            r = rows.first();
        } else {
            r[columnOf(s, "Rok")] = qint64(2003);
            r[columnOf(s, "Mc")] = qint64(5);
            r[columnOf(s, "IdKoduDok")] = qint64(1);
            r[columnOf(s, "NrWstawiony")] = qint64(7);
            rows.append(r);
        }
        r[columnOf(s, "NrWstawiony")] = qint64(12345);
        rows.append(r);
        said << QStringLiteral("%1: drugi licznik dla roku %2 i kodu dokumentu %3")
                    .arg(where)
                    .arg(std::get<qint64>(r[columnOf(s, "Rok")]))
                    .arg(std::get<qint64>(r[columnOf(s, "IdKoduDok")]));
    }
}

void writeTable(const QString& path, const QString& table, const store::TableStructure& structure, const Rows& rows)
{
    // Every table is written in code page 1250, and protected tables get the session password.
    legacy::ParadoxWriter::Options o;
    o.codePage = 1250;
    if (isProtected(table))
        o.password = legacy::sessionPassword();
    QString error;
    // A failed write stops the export with the writer's own error text.
    if (!legacy::ParadoxWriter(o).write(path, paradoxFields(table, structure), rows, &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

// A shared table gets its name from the list above, found case-insensitively. Any other table
// becomes its name with ".DB" added.
QString paradoxFileName(const QString& table)
{
    for (auto it = sharedFileNames().cbegin(); it != sharedFileNames().cend(); ++it)
        if (it.key().compare(table, Qt::CaseInsensitive) == 0)
            return it.value();
    return table + QStringLiteral(".DB");
}

bool isProtected(const QString& table)
{
    // The code tables and the print template were left open; everything with people or money in it
    // was protected.
    static const QStringList open{table::Parametry, table::Operacje, table::Forma, table::StrWydrukPoz};
    // Only the four listed tables are written without a password, matched case-insensitively;
    // every other table is protected.
    return !open.contains(table, Qt::CaseInsensitive);
}

QList<legacy::Field> paradoxFields(const QString& table, const store::TableStructure& structure)
{
    QList<legacy::Field> fields;
    for (const store::FieldDef& f : structure.fields) {
        // Only text fields carry a width; the others get 0. The password field of the users' table
        // is forced to 10 characters.
        legacy::Field field{f.name, legacyType(f.type), f.type == store::FieldType::String ? f.size : 0};
        if (table.compare(table::Hasla, Qt::CaseInsensitive) == 0 && f.name == QLatin1String("Haslo"))
            field.width = kPlainPasswordWidth;
        fields.append(field);
    }
    return fields;
}

ExportSummary writeParadoxDirectory(const QString& workDir, const QString& paradoxDir, const ExportOptions& options)
{
    // The target folder is created before the database is opened.
    if (!QDir().mkpath(paradoxDir))
        throw std::runtime_error(QStringLiteral("Nie można utworzyć folderu %1").arg(paradoxDir).toStdString());
    store::Database db;
    db.open(workDir);
    ExportSummary summary;
    // Progress is told the path relative to the export root before each table is written. The
    // summary counts every table written and its rows.
    auto put = [&](const QString& folder, const QString& table, const store::TableStructure& s, const Rows& rows) {
        const QString path = QDir(folder).filePath(paradoxFileName(table));
        if (options.progress)
            options.progress(QDir(paradoxDir).relativeFilePath(path));
        writeTable(path, table, s, rows);
        ++summary.tables;
        summary.rows += rows.size();
    };

    QList<qint64> funds;
    // Shared tables are exported in the catalogue's order, skipping any with no Paradox structure.
    for (const Catalogue::NamedStructure& shared : Catalogue::sharedTables()) {
        const QString& table = shared.first;
        const std::optional<store::TableStructure> kept = paradoxStructure(QString(), table);
        if (!kept)
            continue;
        const store::TableStructure& structure = *kept;
        Rows rows = readRows(db, store::TableRef{db.workDir(), table}, structure);
        // The stored password column is never exported. Each user gets the plain password given
        // for his short name in the options, or an empty value if none is given.
        if (table == table::Hasla) {
            const int name = columnOf(structure, "NazwaKrotka");
            const int password = columnOf(structure, "Haslo");
            for (QList<legacy::Value>& r : rows) {
                const QString* shortName = std::get_if<QString>(&r[name]);
                const QString plain = shortName ? options.passwords.value(*shortName) : QString();
                r[password] = plain.isEmpty() ? legacy::Value() : legacy::Value(plain);
            }
        }
        // Fund identifiers are taken from kasy in identifier order; only these funds get folders
        // below.
        if (table == table::Kasy)
            for (const QList<legacy::Value>& r : rows)
                if (const qint64* id = std::get_if<qint64>(&r[columnOf(structure, "Identyfikator")]))
                    funds << *id;
        put(paradoxDir, table, structure, rows);
    }

    // Only the first fund in that order gets the broken rows.
    bool first = true;
    for (const qint64 fund : funds) {
        const QString folder = fundFolderPath(workDir, int(fund));
        const QString target = QDir(paradoxDir).filePath(fundFolderName(int(fund)));
        if (!QDir().mkpath(target))
            throw std::runtime_error(QStringLiteral("Nie można utworzyć folderu %1").arg(target).toStdString());
        for (const QString& table : store::Tables(db).names(folder)) {
            // The structure is looked up by the fund's folder name relative to the export, while
            // the rows are read from its folder in the working directory.
            const std::optional<store::TableStructure> structure = paradoxStructure(fundFolderName(int(fund)), table);
            if (!structure)
                continue;
            Rows rows = readRows(db, store::TableRef{folder, table}, *structure);
            if (first && options.brokenRows)
                addBrokenRows(fundFolderName(int(fund)), table, *structure, rows, summary.brokenRows);
            put(target, table, *structure, rows);
        }
        first = false;
    }
    return summary;
}

ExportSummary makeParadoxDirectory(const QString& workDir, const QString& target, const ExportOptions& options)
{
    // Any existing entry at the target, including a symbolic link that points nowhere, is refused.
    const QFileInfo info(target);
    if (info.exists() || info.isSymLink())
        throw std::runtime_error(QStringLiteral("Folder %1 już istnieje").arg(target).toStdString());
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        throw std::runtime_error(QStringLiteral("Nie można utworzyć folderu %1").arg(parent).toStdString());
    // The temporary folder sits next to the target, so the final rename stays in the same parent.
    // It is removed automatically if the export throws.
    QTemporaryDir building(QDir(parent).filePath(info.fileName() + QStringLiteral(".tworzenie-XXXXXX")));
    if (!building.isValid())
        throw std::runtime_error(QStringLiteral("Nie można utworzyć folderu w %1").arg(parent).toStdString());
    const ExportSummary summary = writeParadoxDirectory(workDir, building.path(), options);
    // An empty text tells progress that writing is finished.
    if (options.progress)
        options.progress(QString());
    if (!QDir().rename(building.path(), info.absoluteFilePath()))
        throw std::runtime_error(QStringLiteral("Nie można nadać folderowi nazwy %1").arg(target).toStdString());
    // After the rename the finished folder must not be removed along with the temporary directory
    // object.
    building.setAutoRemove(false);
    return summary;
}

} // namespace kzp::paradox
