// Setting up a new working directory and bringing an older one up to date.
#include "DataFixture.h"

#include "data/Catalogue.h"
#include "data/PasswordHash.h"
#include "data/TDM.h"
#include "data/WorkingDirectory.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace kzp::test {
namespace {

// Sets up and upgrades the working directory's shared data and checks the password hashing it
// uses. column collects a field's distinct texts by walking a cursor, for set comparisons of the
// code tables. The tests check that a new directory gets the code rows and one administrator, and
// that running initialise again changes nothing. They also check that an unversioned directory
// keeps its rows and gets what it lacks, that a directory of a later version is refused, and that
// lost shared data beside fund folders is reported rather than recreated. The last test covers
// PasswordHash: salted, exact, with an empty password stored as an empty text.
QSet<QString> column(store::Cursor& c, const QString& field)
{
    QSet<QString> values;
    for (c.first(); !c.eof(); c.next())
        values.insert(c.field(field).asString());
    return values;
}

class WorkingDirectoryTest : public DataFixture {};

TEST_F(WorkingDirectoryTest, NewDirectoryHoldsTheCodeRowsTheProgramNeeds)
{
    // A fresh database reads version 0 until initialise records the current one.
    EXPECT_EQ(WorkingDirectory::schemaVersion(m_db), 0);
    WorkingDirectory::initialise(m_db);
    EXPECT_EQ(WorkingDirectory::schemaVersion(m_db), WorkingDirectory::SchemaVersion);

    TDM dm(m_db);
    dm.openSharedCursors();
    // Exactly six operation codes, each with a description that is not blank.
    EXPECT_EQ(column(dm.TOperacje, "Operacja"), (QSet<QString>{"10", "20", "30", "40", "50", "XX"}));
    for (dm.TOperacje.first(); !dm.TOperacje.eof(); dm.TOperacje.next())
        EXPECT_FALSE(dm.TOperacje.field("OpisOperacji").asString().trimmed().isEmpty());
    EXPECT_EQ(column(dm.TForma, "Forma"), (QSet<QString>{"K", "R", "L", "P", "-", "*"}));
    EXPECT_EQ(dm.TForma.recordCount(), 6);
    EXPECT_TRUE(dm.TKodyDok.locate("Id", {1}));
    EXPECT_FALSE(dm.TKodyDok.field("Symbol").asString().isEmpty());
    EXPECT_TRUE(dm.TDzialy.locate("Identyfikator", {1}));
    EXPECT_EQ(dm.TParametry.recordCount(), 1);
    EXPECT_EQ(dm.TKasy.recordCount(), 0);
    EXPECT_TRUE(store::Tables(m_db).exists({workDir(), "STR_WYDRUK_POZ"}));

    ASSERT_EQ(dm.THasla.recordCount(), 1);
    dm.THasla.first();
    EXPECT_EQ(dm.THasla.field("NazwaKrotka").asString(), "ADMIN");
    for (const char* right : {"Aktywny", "Administrator", "Przegladanie", "Aktualizacja", "PrzenoszenieDoFK", "Zamkniecie"})
        EXPECT_TRUE(dm.THasla.field(right).asBool()) << right;
    const QString stored = dm.THasla.field("Haslo").asString();
    // The stored value is a hash, not the plain initial password. It verifies only against exactly
    // "admin": the wrong case, a trailing space or an empty text all fail.
    EXPECT_NE(stored, WorkingDirectory::InitialAdministratorPassword);
    EXPECT_TRUE(PasswordHash::verify("admin", stored));
    EXPECT_FALSE(PasswordHash::verify("ADMIN", stored));
    EXPECT_FALSE(PasswordHash::verify("admin ", stored));
    EXPECT_FALSE(PasswordHash::verify("", stored));
}

TEST_F(WorkingDirectoryTest, StartingAgainChangesNothing)
{
    WorkingDirectory::initialise(m_db, "Tajne1");
    TDM dm(m_db);
    dm.openSharedCursors();
    dm.THasla.first();
    const QString stored = dm.THasla.field("Haslo").asString();

    // The second password is ignored because the administrator row already exists, and the
    // operation codes are not added twice.
    WorkingDirectory::initialise(m_db, "inne");
    dm.THasla.refresh();
    dm.TOperacje.refresh();
    EXPECT_EQ(dm.THasla.recordCount(), 1);
    EXPECT_EQ(dm.THasla.field("Haslo").asString(), stored);
    EXPECT_TRUE(PasswordHash::verify("Tajne1", stored));
    EXPECT_EQ(dm.TOperacje.recordCount(), 6);
}

TEST_F(WorkingDirectoryTest, UnversionedDirectoryKeepsItsRowsAndGetsWhatIsMissing)
{
    // A directory set up before versions were recorded: its own operation names, no forms table.
    store::Tables tables(m_db);
    // An old directory: Operacje made by hand with two rows of its own, and no version recorded.
    tables.create({workDir(), "Operacje"}, Catalogue::operacje());
    m_db.exec("INSERT INTO main.Operacje VALUES ('10', 'Wpis'), ('60', 'Inna')");

    WorkingDirectory::initialise(m_db);
    // initialise records version 1, keeps the two existing operations without adding the standard
    // codes, and fills the missing forms table and the administrator row.
    EXPECT_EQ(WorkingDirectory::schemaVersion(m_db), 1);
    EXPECT_EQ(tables.rowCount({workDir(), "Operacje"}), 2);
    EXPECT_EQ(tables.rowCount({workDir(), "Forma"}), 6);
    EXPECT_EQ(tables.rowCount({workDir(), "hasla"}), 1);
}

TEST_F(WorkingDirectoryTest, DirectoryOfALaterVersionIsRefusedUntouched)
{
    // schemaVersion reads back this user_version. initialise must throw before creating any table
    // and must leave the number as it was.
    m_db.exec("PRAGMA main.user_version = 99");
    EXPECT_THROW(WorkingDirectory::initialise(m_db), store::StoreError);
    EXPECT_TRUE(store::Tables(m_db).names(workDir()).isEmpty());
    EXPECT_EQ(WorkingDirectory::schemaVersion(m_db), 99);
}

// Fund folders without the shared data mean the shared data was lost: a new working directory
// there would reset the users and give the next new fund the number of an old one.
TEST(WorkingDirectoryOpening, LostSharedDataBesideFundFoldersIsReportedNotRecreated)
{
    struct Case {
        const char* name;
        bool emptyFile; // the shared database is there but empty (else missing)
    };
    // Kas1 sits beside a shared database that is either missing or an empty file. Either way open
    // must throw rather than make a new one.
    for (const Case c : {Case{"missing", false}, Case{"empty", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("Kas1");
        const QString file = store::Database::databasePath(dir.path());
        if (c.emptyFile) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        store::Database db;
        try {
            WorkingDirectory::open(db, dir.path());
            ADD_FAILURE() << "a new working directory was made";
        } catch (const store::StoreError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("brak wspólnych danych programu"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("kopii zapasowej"))) << e.message().toStdString();
        }
        // The file is neither created nor written to: it exists only in the empty case, and its
        // size stays 0.
        EXPECT_EQ(QFileInfo(file).exists(), c.emptyFile) << "nothing is created";
        EXPECT_EQ(QFileInfo(file).size(), 0);
    }

    // Opened some other way, the set-up itself refuses too.
    QTemporaryDir dir;
    // A lower-case "kas7" also counts as a fund folder.
    QDir(dir.path()).mkdir("kas7");
    store::Database db;
    db.open(dir.path());
    EXPECT_THROW(WorkingDirectory::initialise(db), store::StoreError);
    EXPECT_TRUE(store::Tables(db).names(dir.path()).isEmpty());

    // A folder without fund folders becomes a working directory.
    QTemporaryDir fresh;
    // "Archiwum" is not a fund folder, so open makes a new working directory at the current
    // version.
    QDir(fresh.path()).mkdir("Archiwum");
    store::Database ok;
    WorkingDirectory::open(ok, fresh.path());
    EXPECT_EQ(WorkingDirectory::schemaVersion(ok), WorkingDirectory::SchemaVersion);
}

TEST(PasswordHashTest, HashIsSaltedExactAndEmptyMeansNoPassword)
{
    const QString a = PasswordHash::hash("Zażółć7");
    const QString b = PasswordHash::hash("Zażółć7");
    // Two hashes of the same password differ, yet each verifies it. Letter case counts.
    EXPECT_NE(a, b); // each hash has its own salt
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_LE(a.size(), Catalogue::PasswordHashWidth);
    EXPECT_TRUE(PasswordHash::verify("Zażółć7", b));
    EXPECT_FALSE(PasswordHash::verify("ZAŻÓŁĆ7", a));
    EXPECT_FALSE(PasswordHash::needsRehash(a));

    // An empty password hashes to an empty text, which verifies only the empty password. A stored
    // plain text is not a hash and verifies nothing.
    EXPECT_EQ(PasswordHash::hash(""), QString());
    EXPECT_TRUE(PasswordHash::verify("", ""));
    EXPECT_FALSE(PasswordHash::verify("x", ""));
    EXPECT_FALSE(PasswordHash::verify("admin", "admin")); // a plain text is not a hash
}

} // namespace
} // namespace kzp::test
