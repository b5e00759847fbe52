// The demo's books written as the previous program's Paradox tables and read back with the reader
// of such tables: every row of every table, under the previous program's file names.
#include "tools/DemoData.h"
#include "tools/ParadoxExport.h"

#include "data/TableNames.h"
#include "legacy/ParadoxDirectory.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "support/KillChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kzp;

namespace {

// Whether a value read from the Paradox table is the one our table holds, compared through SQLite's
// own text and numbers.
bool same(const legacy::Value& v, const store::Statement& q, int column)
{
    if (std::holds_alternative<std::monostate>(v))
        return q.isNull(column) || q.text(column).isEmpty();
    if (q.isNull(column))
        return false;
    if (auto* n = std::get_if<qint64>(&v))
        return *n == q.int64(column);
    if (auto* d = std::get_if<double>(&v))
        return *d == q.real(column);
    if (auto* b = std::get_if<bool>(&v))
        return *b == (q.int64(column) != 0);
    if (auto* d = std::get_if<QDate>(&v))
        return d->toString(Qt::ISODate) == q.text(column);
    return std::get<QString>(v) == q.text(column);
}

struct Books
{
    QTemporaryDir ours;
    QTemporaryDir theirs;
    paradox::ExportSummary summary;

    explicit Books(bool brokenRows)
    {
        demo::makeDemoWorkingDirectory(ours.path(), QDate(2026, 12, 11));
        paradox::ExportOptions o;
        for (const demo::DemoLogin& l : demo::demoLogins())
            o.passwords.insert(l.shortName, l.password);
        o.brokenRows = brokenRows;
        summary = paradox::writeParadoxDirectory(ours.path(), theirs.path(), o);
    }

    QList<QList<legacy::Value>> read(const QString& path, legacy::TableHeader* header = nullptr) const
    {
        QList<QList<legacy::Value>> rows;
        const QString error = legacy::ParadoxDirectory(theirs.path()).read(
            path, [&](const legacy::TableHeader& h) { if (header) *header = h; },
            [&](const QList<legacy::Value>& r) { rows.append(r); });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return rows;
    }
};

bool isEncrypted(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(0x60);
    return b.size() == 0x60 && (b[0x5C] || b[0x5D] || b[0x5E] || b[0x5F]);
}

} // namespace

TEST(ParadoxExport, EveryRowOfTheDemoReadsBackFromTheParadoxTables)
{
    const Books books(false);
    EXPECT_TRUE(books.summary.brokenRows.isEmpty());
    const QHash<QString, QString> passwords = [] {
        QHash<QString, QString> p;
        for (const demo::DemoLogin& l : demo::demoLogins())
            p.insert(l.shortName, l.password);
        return p;
    }();

    store::Database db;
    db.open(books.ours.path());
    store::Tables tables(db);
    QList<store::TableRef> ourTables;
    for (const QString& name : tables.names(books.ours.path()))
        ourTables.append({books.ours.path(), name});
    for (const QString& fund : QDir(books.ours.path()).entryList({QStringLiteral("Kas*")}, QDir::Dirs))
        for (const QString& name : tables.names(QDir(books.ours.path()).filePath(fund)))
            ourTables.append({QDir(books.ours.path()).filePath(fund), name});

    qint64 rows = 0;
    for (const store::TableRef& ref : ourTables) {
        const QString folder = QDir(books.ours.path()).relativeFilePath(ref.folder);
        const QString relative = (folder == QLatin1String(".") ? QString() : folder + QLatin1Char('/')) + ref.name;
        // Read in another letter case than on disk.
        legacy::TableHeader header;
        const QString asked = (relative + QStringLiteral(".db")).toLower();
        SCOPED_TRACE(relative.toStdString());
        // The transfer files are our own: the previous program never had such tables.
        if (ref.name == table::Przelewy || ref.name == table::PrzelewyPliki) {
            EXPECT_TRUE(legacy::ParadoxDirectory(books.theirs.path()).locate(asked).isEmpty());
            continue;
        }
        ASSERT_FALSE(legacy::ParadoxDirectory(books.theirs.path()).locate(asked).isEmpty());
        const QList<QList<legacy::Value>> got = books.read(asked, &header);

        // Every column our table has on disk, in the order its rows were stored.
        QStringList columns;
        for (const store::FieldDef& f : tables.structure(ref).fields)
            columns << f.name;
        QStringList quoted;
        for (const QString& c : columns)
            quoted << store::quoteIdentifier(c);
        store::Statement q = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted.join(','), tables.qualified(ref)));
        qsizetype r = 0;
        while (q.step()) {
            ASSERT_LT(r, got.size());
            for (int c = 0; c < columns.size(); ++c) {
                const int at = header.column(columns[c]);
                ASSERT_GE(at, 0) << columns[c].toStdString();
                if (ref.name == table::Hasla && columns[c] == QLatin1String("Haslo")) {
                    // Plain text, as the previous program kept it.
                    const QString shortName = q.text(int(columns.indexOf(QStringLiteral("NazwaKrotka"))));
                    ASSERT_TRUE(passwords.contains(shortName)) << shortName.toStdString();
                    EXPECT_TRUE(got[r][at] == legacy::Value(passwords.value(shortName)));
                    continue;
                }
                EXPECT_TRUE(same(got[r][at], q, c)) << "row " << r << " field " << columns[c].toStdString();
            }
            ++r;
        }
        EXPECT_EQ(r, got.size());
        rows += r;
    }
    EXPECT_GE(ourTables.size(), 26);
    EXPECT_EQ(rows, books.summary.rows);

    // The previous program's file names, letter case as it wrote them; protected tables are.
    for (const char* name : {"hasla.DB", "kasy.db", "Parametry.db", "Operacje.db", "Forma.db", "Dzialy.db", "Opisy.DB",
                             "Opisy.MB", "KodyDok.db", "Konta.DB", "STR_WYDRUK_POZ.DB", "Kas1/CZLONKOWIE.DB",
                             "Kas1/POZYCZKI.DB", "Kas1/WPLATY.DB", "Kas1/RATY.DB", "Kas1/OPERACJEKONTA.DB",
                             "Kas1/NUMERYDOK.DB", "Kas1/Dok2026.DB", "Kas1/DokPoz2026.DB", "Kas1/POTR202612.DB",
                             "Kas2/CZLONKOWIE.DB"})
        EXPECT_TRUE(QFile::exists(QDir(books.theirs.path()).filePath(QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(isEncrypted(QDir(books.theirs.path()).filePath(QStringLiteral("hasla.DB"))));
    EXPECT_TRUE(isEncrypted(QDir(books.theirs.path()).filePath(QStringLiteral("Kas1/WPLATY.DB"))));
    EXPECT_FALSE(isEncrypted(QDir(books.theirs.path()).filePath(QStringLiteral("Operacje.db"))));
}

// The rows that break the books' rules are there, as the file keeps them, for the takeover to refuse.
TEST(ParadoxExport, BrokenRowsAreAddedOnlyWhenAsked)
{
    const Books books(true);
    EXPECT_EQ(books.summary.brokenRows.size(), 3);

    legacy::TableHeader h;
    const auto repayments = books.read(QStringLiteral("Kas1/RATY.DB"), &h);
    ASSERT_FALSE(repayments.isEmpty());
    EXPECT_TRUE(repayments.last()[h.column(QStringLiteral("IdentyfikatorPozyczki"))] == legacy::Value(qint64(999999)));

    const auto contributions = books.read(QStringLiteral("Kas1/WPLATY.DB"), &h);
    ASSERT_FALSE(contributions.isEmpty());
    const legacy::Value& date = contributions.last()[h.column(QStringLiteral("DataOperacji"))];
    ASSERT_TRUE(std::holds_alternative<QDate>(date));
    EXPECT_FALSE(std::get<QDate>(date).isValid());

    const auto counters = books.read(QStringLiteral("Kas1/NUMERYDOK.DB"), &h);
    QMap<QPair<qint64, qint64>, int> perYearAndCode;
    for (const auto& r : counters)
        ++perYearAndCode[{std::get<qint64>(r[h.column(QStringLiteral("Rok"))]),
                          std::get<qint64>(r[h.column(QStringLiteral("IdKoduDok"))])}];
    EXPECT_TRUE(std::any_of(perYearAndCode.cbegin(), perYearAndCode.cend(), [](int n) { return n > 1; }));

    // The second fund and the clean books have none of them.
    const auto other = books.read(QStringLiteral("Kas2/RATY.DB"), &h);
    for (const auto& r : other)
        EXPECT_FALSE(r[h.column(QStringLiteral("IdentyfikatorPozyczki"))] == legacy::Value(qint64(999999)));
}

// Killed at any stage, the books' folder is either complete or absent: it is built under another
// name and renamed when every table is written.
TEST(ParadoxExport, AKilledExportLeavesNoHalfMadeFolder)
{
    QTemporaryDir ours;
    demo::makeDemoWorkingDirectory(ours.path(), QDate(2026, 12, 11));
    QTemporaryDir place;
    const QString target = QDir(place.path()).filePath(QStringLiteral("paradox"));

    struct Stage
    {
        char code;
        const char* what;
    };
    for (const Stage& stage : {Stage{'s', "the first shared table"}, Stage{'f', "a fund's table"},
                               Stage{'r', "every table written, before the rename"}}) {
        SCOPED_TRACE(stage.what);
        const int status = test::runAndKillIn(
            [&](const test::Stages& stages) {
                paradox::ExportOptions o;
                o.progress = [&](const QString& table) {
                    const char now = table.isEmpty() ? 'r' : table.startsWith(QStringLiteral("Kas2/")) ? 'f' : 's';
                    stages.reached(now);
                    // Held here until the kill comes: the kill lands in the stage it aims at.
                    if (now == stage.code)
                        ::pause();
                };
                paradox::makeParadoxDirectory(ours.path(), target, o);
            },
            stage.code, 0);
        ASSERT_TRUE(test::killed(status));
        EXPECT_FALSE(QFileInfo::exists(target));
    }

    // Undisturbed, it is made whole, and refuses to make it again.
    paradox::ExportOptions o;
    const paradox::ExportSummary s = paradox::makeParadoxDirectory(ours.path(), target, o);
    EXPECT_GT(s.tables, 20);
    EXPECT_TRUE(QFile::exists(QDir(target).filePath(QStringLiteral("Kas1/RATY.DB"))));
    EXPECT_THROW(paradox::makeParadoxDirectory(ours.path(), target, o), std::runtime_error);
}
