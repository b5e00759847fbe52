// The takeover from tables on disk, read by the Paradox reader: the same directory as from the
// tables in memory, the old folder left byte for byte as it was, and hostile files refused.
#include "LegacyBooks.h"
#include "NewDirectoryRows.h"

#include "legacy/ParadoxDirectory.h"
#include "legacy/ParadoxWriter.h"
#include "maintenance/logic/Takeover.h"
#include "support/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

// Writes every table of the source as a protected Paradox table in code page 1250.
void writeParadox(const FakeSource& source, const QString& folder)
{
    legacy::ParadoxWriter writer({1250, QStringLiteral("Wirol")});
    // find is not const, so the const source is copied to reach each table through it.
    FakeSource copy = source;
    for (const QString& path : copy.paths()) {
        FakeSource::Table* t = copy.find(path);
        QList<legacy::Field> fields = t->header.fields;
        // Each String field is made as wide as its longest text, never under 10; add leaves widths
        // at 0. "KZP przy ZM Beskid" has 18 characters, so NazwaKasy gets width 18.
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].type == legacy::FieldType::String) {
                int width = 10;
                for (const auto& row : t->rows)
                    if (const auto* s = std::get_if<QString>(&row[i]))
                        width = std::max(width, int(s->size()));
                fields[i].width = width;
            }
        const QString file = QDir(folder).filePath(path);
        // Tables of Kas3 need their folder made before the file can be written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QString error;
        ASSERT_TRUE(writer.write(file, fields, t->rows, &error)) << error.toStdString();
    }
}

// Every file below the folder with a digest of its bytes.
QMap<QString, QByteArray> digests(const QString& folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files are counted too, so any file that appears in the folder changes the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        out.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

class ParadoxTakeover : public ::testing::Test {
protected:
    // Each test starts from freshly written tables in its own temporary folder.
    void SetUp() override { writeParadox(m_books, m_paradox.path()); }
    TakeoverResult run(const QString& target)
    {
        legacy::ParadoxDirectory source(m_paradox.path());
        return Takeover(m_dialogs).run(source, target, Takeover::WithoutRefused::No);
    }
    QString file(const QString& relative) const { return m_paradox.filePath(relative); }

    FakeSource m_books = legacyBooks();
    QTemporaryDir m_paradox, m_place;
    ScriptedDialogs m_dialogs;
};

TEST_F(ParadoxTakeover, TablesOnDiskGiveTheSameRowsAsInMemoryAndStayAsTheyWere)
{
    const auto before = digests(m_paradox.path());
    // legacyBooks adds 18 tables, nine at the top and nine in Kas3, so each must have become at
    // least one file.
    ASSERT_GE(before.size(), 18);
    const TakeoverResult r = run(m_place.filePath("z_dysku"));
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    ASSERT_EQ(r.funds.size(), 1);
    EXPECT_TRUE(r.funds[0].equal());
    // Paths and digests must both be unchanged: the reader may neither alter nor add a file.
    EXPECT_EQ(digests(m_paradox.path()), before);

    // The same books taken over straight from memory give the rows to compare with.
    ASSERT_TRUE(Takeover(m_dialogs).run(m_books, m_place.filePath("z_pamieci"), Takeover::WithoutRefused::No).succeeded);
    const QStringList fromDisk = rowsOf(m_place.filePath("z_dysku"));
    // Guards against both sides being empty, which is what rowsOf answers when a directory cannot
    // be opened.
    EXPECT_GT(fromDisk.size(), 40);
    EXPECT_EQ(fromDisk, rowsOf(m_place.filePath("z_pamieci")));
}

TEST_F(ParadoxTakeover, HostileFilesStopItWithAClearMessageAndNothingIsMade)
{
    QTemporaryDir outside;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    };
    const QList<Case> cases{
        {"truncated table", [&] { QFile f(file("Kas3/CZLONKOWIE.DB")); f.open(QIODevice::ReadWrite); f.resize(f.size() / 2); },
         "CZLONKOWIE.DB"},
        {"not a Paradox table",
         [&] { QFile f(file("Kas3/WPLATY.DB")); f.open(QIODevice::WriteOnly | QIODevice::Truncate); f.write(QByteArray(4096, 'x')); },
         "WPLATY.DB"},
        {"wrong header size",
         [&] {
             // Overwrites two bytes at offset 2 with fixed values, leaving the rest of the table
             // as written.
             QFile f(file("kasy.db"));
             f.open(QIODevice::ReadWrite);
             f.seek(2);
             f.write(QByteArray("\xff\x7f", 2));
         },
         "kasy.db"},
        {"missing fund folder", [&] { QDir(file("Kas3")).removeRecursively(); }, "Brak folderu Kas3"},
        {"link out of the folder",
         [&] {
             // The link points at an identical copy outside the folder, so only where the file
             // lies can cause the refusal.
             QFile::copy(file("Kas3/RATY.DB"), outside.filePath("RATY.DB"));
             QFile::remove(file("Kas3/RATY.DB"));
             QFile::link(outside.filePath("RATY.DB"), file("Kas3/RATY.DB"));
         },
         "RATY.DB"}};
    for (const Case& c : cases) {
        // Each case spoils the folder, so it is rebuilt before the next one.
        QDir(m_paradox.path()).removeRecursively();
        QDir().mkpath(m_paradox.path());
        writeParadox(m_books, m_paradox.path());
        c.spoil();
        const QString target = m_place.filePath("nowy");
        const TakeoverResult r = run(target);
        EXPECT_FALSE(r.succeeded) << c.name;
        EXPECT_TRUE(r.message.contains(c.message)) << c.name << ": " << r.message.toStdString();
        // Neither the target nor its building folder may be left behind by a failed run.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target))) << c.name;
    }
}

} // namespace

} // namespace kzp::test
