// What kzp-cli refuses, and that a refusal changes nothing.
#include "CliFixture.h"

#include "common/InstanceLock.h"
#include "data/UpdateRight.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace kzp::test {
namespace {

using CliRefusals = CliTest;

// The command most tests send: generate fund 1's installments for December 2026. The copy holds
// months only up to November, so a run that does its work adds rows to POTR202612; a run that is
// refused must leave that count alone.
const QStringList Generate = {QStringLiteral("generuj"), QStringLiteral("--kasa"), QStringLiteral("1"),
                              QStringLiteral("--miesiac"), QStringLiteral("2026-12")};
// The login cases below expect this one message for a wrong password, wrong letter case, an
// unknown user and a missing password alike.
const QString WrongLogin = QStringLiteral("Błędna nazwa użytkownika lub niewłaściwe hasło !!!");

// Reads the count through scalar(), which opens the file read-only, so taking it before and after
// a command never disturbs what the command left.
qint64 decemberRows(const QString& db)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM POTR202612")).toLongLong();
}

// Each refusal must show up three ways: exit code 1, the message on stderr, and a --json result
// whose "kod" is 1 and whose first entry of "komunikaty" carries the same text in "tekst".
TEST_F(CliRefusals, LoginAndRightsRefuseWithTheProgramsMessage)
{
    struct Case {
        const char* what;
        QString user;
        QString password;
        QString message;
    };
    const Case cases[] = {
        {"wrong password", QStringLiteral("KASJER"), QStringLiteral("kasa2"), WrongLogin},
        {"password in another letter case", QStringLiteral("KASJER"), QStringLiteral("KASA1"), WrongLogin},
        {"unknown user", QStringLiteral("NIKT"), QStringLiteral("kasa1"), WrongLogin},
        {"no password given", QStringLiteral("KASJER"), QString(), WrongLogin},
        {"browsing only", QStringLiteral("PODGLAD"), QStringLiteral("podglad"), updateRight::Refusal},
        {"not active", QStringLiteral("BYLY"), QStringLiteral("byly"),
         QStringLiteral("cofnięto uprawnienia do pracy w systemie")},
        {"initial password", QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("hasłem początkowym")},
    };
    // Taken once before the loop, so a case that wrote anything would also break the check in
    // every later case.
    const qint64 rows = decemberRows(fundDb(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The password travels in KZP_HASLO through cli(); for the "no password given" case the
        // null QString leaves that variable unset.
        const CliOutcome r = cli(QStringList{QStringLiteral("--uzytkownik"), c.user, QStringLiteral("--json")} + Generate,
                                 c.password);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        const QJsonObject json = r.json();
        EXPECT_EQ(json.value("kod").toInt(), 1);
        EXPECT_TRUE(json.value("komunikaty").toArray().first().toObject().value("tekst").toString().contains(c.message));
        EXPECT_EQ(decemberRows(fundDb(1)), rows);
    }
    // The same command with the right password does the work.
    EXPECT_EQ(cli(Generate).exitCode, 0);
    EXPECT_GT(decemberRows(fundDb(1)), rows);
}

// cli() gets a null password, so KZP_HASLO is unset and --haslo-plik is the only source; the file
// ends in a newline, and the login still succeeds.
TEST_F(CliRefusals, PasswordComesFromAFileToo)
{
    // A directory of its own, so the password file never lands in the working copy the command
    // runs on.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("haslo"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kasa1\n");
    f.close();
    const CliOutcome r = cli(QStringList{QStringLiteral("--haslo-plik"), file} + Generate, QString());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// PODGLAD passes the login, but closing November is refused; the fund's closing date must stay at
// the fixture's 2026-10-31.
TEST_F(CliRefusals, ClosingNeedsItsOwnRight)
{
    const CliOutcome r = cli({QStringLiteral("--uzytkownik"), QStringLiteral("PODGLAD"), QStringLiteral("zamknij"),
                              QStringLiteral("--kasa"), QStringLiteral("1"), QStringLiteral("--miesiac"),
                              QStringLiteral("2026-11")},
                             QStringLiteral("podglad"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(fundField(1, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-10-31"));
}

// Mistakes on the command line end with code 2, unlike the code 1 of login and rights refusals.
// Even a password put on the command line as --haslo is refused, with a message naming KZP_HASLO.
TEST_F(CliRefusals, BadArgumentsChangeNothing)
{
    struct Case {
        QStringList args;
        QString message;
    };
    const QString k = QStringLiteral("--kasa");
    const QString m = QStringLiteral("--miesiac");
    const Case cases[] = {
        {{}, QStringLiteral("Brak polecenia")},
        {{QStringLiteral("generujj")}, QStringLiteral("Nieznane polecenie")},
        {{QStringLiteral("generuj"), k, QStringLiteral("1")}, QStringLiteral("wymaga opcji --miesiac")},
        {{QStringLiteral("generuj"), k, QStringLiteral("x"), m, QStringLiteral("2026-12")}, QStringLiteral("--kasa")},
        {{QStringLiteral("generuj"), k, QStringLiteral("1"), m, QStringLiteral("2026-13")}, QStringLiteral("--miesiac")},
        {{QStringLiteral("generuj"), k, QStringLiteral("1"), m, QStringLiteral("12-2026")}, QStringLiteral("--miesiac")},
        {Generate + QStringList{QStringLiteral("--haslo"), QStringLiteral("kasa1")}, QStringLiteral("KZP_HASLO")},
        {Generate + QStringList{QStringLiteral("--zrodlo"), QStringLiteral("lis")}, QStringLiteral("nie przyjmuje opcji --zrodlo")},
        {Generate + QStringList{QStringLiteral("nadmiar")}, QStringLiteral("Nadmiarowy argument")},
        {Generate + QStringList{QStringLiteral("--wszystko")}, QStringLiteral("Nieznana opcja")},
        {{QStringLiteral("import"), k, QStringLiteral("1"), m, QStringLiteral("2026-12"), QStringLiteral("--zrodlo"),
          QStringLiteral("dbf")},
         QStringLiteral("--zrodlo")},
        {{QStringLiteral("zestawienie"), QStringLiteral("Z1"), k, QStringLiteral("1"), m, QStringLiteral("2026-11"),
          QStringLiteral("--format"), QStringLiteral("doc"), QStringLiteral("--plik"), QStringLiteral("z1.doc")},
         QStringLiteral("--format")},
        {{QStringLiteral("zestawienie"), k, QStringLiteral("1"), m, QStringLiteral("2026-11"), QStringLiteral("--format"),
          QStringLiteral("txt"), QStringLiteral("--plik"), QStringLiteral("z.txt")},
         QStringLiteral("wymaga argumentu")},
        {{QStringLiteral("zestawienie"), QStringLiteral("Z1"), m, QStringLiteral("2026-11"), QStringLiteral("--format"),
          QStringLiteral("txt"), QStringLiteral("--plik"), QStringLiteral("z.txt")},
         QStringLiteral("wymaga opcji --kasa")},
    };
    const qint64 rows = decemberRows(fundDb(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliOutcome r = cli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Checked once after all the cases; a single case that had generated anything would leave the
    // count higher.
    EXPECT_EQ(decemberRows(fundDb(1)), rows);
}

// Exit code 3 marks a folder that holds no program data. The folder must stay empty afterwards:
// the refusal creates no files in it.
TEST_F(CliRefusals, AFolderWithoutDataIsNotMadeIntoOne)
{
    QTemporaryDir empty;
    const CliOutcome r = cli(QStringList{QStringLiteral("--katalog"), empty.path()} + Generate);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nie ma danych programu"))) << r.err.toStdString();
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

// While `running` holds the lock on the working folder, the command is refused with code 1 and
// writes nothing. Once the block ends and `running` is gone, the same command succeeds.
TEST_F(CliRefusals, ASecondCopyHoldingTheFolderKeepsTheCommandOut)
{
    const qint64 rows = decemberRows(fundDb(1));
    {
        InstanceLock running;
        ASSERT_TRUE(running.acquire(work()));
        const CliOutcome r = cli(Generate);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Program jest już uruchomiony"))) << r.err.toStdString();
        EXPECT_EQ(decemberRows(fundDb(1)), rows);
    }
    EXPECT_EQ(cli(Generate).exitCode, 0);
    EXPECT_GT(decemberRows(fundDb(1)), rows);
}

} // namespace
} // namespace kzp::test
