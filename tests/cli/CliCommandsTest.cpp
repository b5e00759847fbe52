// Each command of kzp-cli on a copy of the demo, checked against the tables it writes.
#include "CliFixture.h"

#include "cycle/logic/LedgerRegistration.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace kzp::test {
namespace {

using CliCommands = CliTest;

// December is the month worked on; November is the month before it, used for closing and
// statements.
const QString Dec = QStringLiteral("2026-12");
const QString Nov = QStringLiteral("2026-11");

// Tests append further options to this list with <<.
QStringList fundMonth(const QString& command, int fund, const QString& month)
{
    return {command, QStringLiteral("--kasa"), QString::number(fund), QStringLiteral("--miesiac"), month};
}

TEST_F(CliCommands, PayrollFundMonthCommandByCommand)
{
    const QString potr = fundDb(1);
    // Installment rows are those with Operacja '30' in the December table, POTR202612.
    const QString installments = QStringLiteral("FROM POTR202612 WHERE Operacja = '30'");
    // Counting first means generated covers only the rows this run adds.
    const qint64 before = scalar(potr, QStringLiteral("SELECT COUNT(*) ") + installments).toLongLong();

    CliOutcome r = cli(fundMonth(QStringLiteral("generuj"), 1, Dec) << QStringLiteral("--json"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const qint64 generated = scalar(potr, QStringLiteral("SELECT COUNT(*) ") + installments).toLongLong() - before;
    EXPECT_GT(generated, 0);
    // The JSON count must equal the rows actually added, and the raty sum must equal their total
    // Kwota.
    EXPECT_EQ(r.json().value("wynik").toObject().value("pozycje").toInt(), generated);
    EXPECT_DOUBLE_EQ(r.json().value("wynik").toObject().value("raty").toDouble(),
                     scalar(potr, QStringLiteral("SELECT SUM(Kwota) ") + installments).toDouble());

    r = cli(fundMonth(QStringLiteral("eksport"), 1, Dec));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // After the export, every generated installment must carry status 'P'.
    EXPECT_EQ(scalar(potr, QStringLiteral("SELECT COUNT(*) ") + installments + " AND Status = 'P'").toLongLong(), generated);

    // The payroll closes its month.
    const CliOutcome payroll =
        runProgram(QStringLiteral(KZP_PAYROLL_STANDIN), {QDir(work()).filePath(QStringLiteral("place")), Dec});
    // The payroll program runs on the copy's place folder for December before the import reads it.
    ASSERT_EQ(payroll.exitCode, 0) << payroll.err.toStdString();

    r = cli(fundMonth(QStringLiteral("import"), 1, Dec) << QStringLiteral("--zrodlo") << QStringLiteral("kart")
                                                        << QStringLiteral("--json"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The import records its year and month in the fund's row of the kasy table.
    EXPECT_EQ(fundField(1, QStringLiteral("RokImportu")).toInt(), 2026);
    EXPECT_EQ(fundField(1, QStringLiteral("McImportu")).toInt(), 12);
    // Repaid installments are those marked 'P' and dated on the last day of December.
    const double repaid = scalar(potr, QStringLiteral("SELECT SUM(Kwota) FROM RATY WHERE Status = 'P' AND "
                                                      "DataOperacji = '2026-12-31'")).toDouble();
    EXPECT_GT(repaid, 0);
    EXPECT_DOUBLE_EQ(r.json().value("wynik").toObject().value("raty").toDouble(), repaid);

    r = cli(fundMonth(QStringLiteral("ksieguj"), 1, Dec) << QStringLiteral("--json"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The posting creates the month-12 document with IdKoduDokumentu 1; its position count must
    // match dekrety.
    const qint64 document = scalar(potr, QStringLiteral("SELECT ID FROM Dok2026 WHERE Mc = 12 AND IdKoduDokumentu = 1"))
                                .toLongLong();
    ASSERT_GT(document, 0);
    EXPECT_EQ(r.json().value("wynik").toObject().value("dekrety").toInt(),
              scalar(potr, QStringLiteral("SELECT COUNT(*) FROM DokPoz2026 WHERE IdDokumentu = %1").arg(document)).toInt());

    // Closing moves one month on from the last closed one: December is refused while November is open.
    r = cli(fundMonth(QStringLiteral("zamknij"), 1, Dec));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("następny do zamknięcia jest 2026-11"))) << r.err.toStdString();
    // The refused close leaves the last closed date at October's end.
    EXPECT_EQ(fundField(1, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-10-31"));
    // Closing November moves DataZamkniecia to 2026-11-30.
    r = cli(fundMonth(QStringLiteral("zamknij"), 1, Nov));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(fundField(1, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-11-30"));
    // Run again by mistake, it does not close December.
    r = cli(fundMonth(QStringLiteral("zamknij"), 1, Nov));
    // November is now already closed, so the repeated command fails and the date stays put.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(fundField(1, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-11-30"));
}

TEST_F(CliCommands, RegistrationAsksAndWaitsForConsent)
{
    // Fund 2 is used, so this test does not depend on fund 1's state.
    const QString db = fundDb(2);
    ASSERT_EQ(cli(fundMonth(QStringLiteral("generuj"), 2, Dec)).exitCode, 0);
    const qint64 rows = scalar(db, QStringLiteral("SELECT COUNT(*) FROM POTR202612")).toLongLong();
    ASSERT_GT(rows, 0);

    // Without --tak the question is shown, refused, and nothing is registered.
    CliOutcome r = cli(fundMonth(QStringLiteral("rejestruj"), 2, Dec));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(LedgerRegistration::ConfirmQuestion)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--tak")));
    // A refused registration writes nothing: no row reaches status 'Z' and no December WPLATY row
    // appears.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM POTR202612 WHERE Status = 'Z'")).toLongLong(), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM WPLATY WHERE DataOperacji >= '2026-12-01'")).toLongLong(), 0);

    r = cli(fundMonth(QStringLiteral("rejestruj"), 2, Dec) << QStringLiteral("--tak") << QStringLiteral("--json"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With --tak, every generated row becomes 'Z', and the skladki sum matches the December WPLATY
    // rows with Operacja '20'.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM POTR202612 WHERE Status = 'Z'")).toLongLong(), rows);
    EXPECT_EQ(r.json().value("wynik").toObject().value("pozycje").toInt(), rows);
    EXPECT_DOUBLE_EQ(r.json().value("wynik").toObject().value("skladki").toDouble(),
                     scalar(db, QStringLiteral("SELECT SUM(Kwota) FROM WPLATY WHERE Operacja = '20' AND Status = 'Z' "
                                               "AND DataOperacji >= '2026-12-01'")).toDouble());
    // The question and the answer are part of the machine-readable result.
    const QJsonArray shown = r.json().value("komunikaty").toArray();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().toObject().value("rodzaj").toString(), QStringLiteral("pytanie"));
    EXPECT_EQ(shown.first().toObject().value("odpowiedz").toString(), QStringLiteral("tak"));
}

TEST_F(CliCommands, StatementsAreSavedInTheChosenFormat)
{
    // Each case gives a statement code, a format, an expected marker and whether it needs --kasa;
    // only S1 runs without a fund.
    struct Case {
        const char* code;
        const char* format;
        QByteArray starts; // what the file begins with, or contains for text
        bool fund = true;
    };
    const Case cases[] = {
        {"Z1", "txt", "( Z1 )"},   {"Z2", "html", "<html"},    {"Z3", "csv", "Z3"},
        {"Z4", "txt", "( Z4 )"},   {"Z6", "txt", "Z6"},        {"Z7", "pdf", "%PDF"},
        {"F1", "xlsx", "PK"},      {"F2", "txt", "F2"},        {"F3", "pdf", "%PDF"},
        {"S1", "txt", "Koniec", false},
    };
    // A relative --plik is taken from the folder kzp-cli was started in, not the working directory.
    QTemporaryDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString file = QStringLiteral("%1.%2").arg(c.code, c.format);
        QStringList args{QStringLiteral("zestawienie"), c.code, QStringLiteral("--miesiac"), Nov,
                         QStringLiteral("--format"), c.format, QStringLiteral("--plik"), file};
        if (c.fund)
            args << QStringLiteral("--kasa") << QStringLiteral("1");
        // The child runs in the temporary folder with password kasja1, so the relative --plik
        // lands there.
        const CliOutcome r = cli(args, QStringLiteral("kasa1"), out.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile saved(QDir(out.path()).filePath(file));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // Binary formats are checked by their first bytes; text formats only need to contain the
        // marker somewhere.
        if (c.starts == "PK" || c.starts == "%PDF")
            EXPECT_TRUE(bytes.startsWith(c.starts));
        else
            EXPECT_TRUE(bytes.contains(c.starts)) << bytes.left(400).toStdString();
    }
    // The relative file name must not have been resolved against the working directory.
    EXPECT_FALSE(QFile::exists(QDir(work()).filePath(QStringLiteral("Z1.txt"))));
}

TEST_F(CliCommands, BackupIsCompleteAndLeavesTheLockOut)
{
    // The backup runs as the default user KASJER.
    const CliOutcome r = cli({QStringLiteral("kopia"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString folder = r.json().value("wynik").toObject().value("folder").toString();
    // The archive folder is named KZP__ followed by today's date in yyyy-MM-dd form.
    EXPECT_EQ(folder, QDir(work()).filePath(QStringLiteral("archiwum/KZP__")
                                            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    for (const char* file : {"dane.sqlite", "Kas1/dane.sqlite", "Kas2/dane.sqlite", "place/BAZA.DBF"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QString::fromLatin1(file)))) << file;
    EXPECT_EQ(scalar(QDir(folder).filePath(QStringLiteral("Kas1/dane.sqlite")), QStringLiteral("PRAGMA integrity_check"))
                  .toString(),
              QStringLiteral("ok"));
    // The lock file of the working directory must not be carried into the backup.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("kzp.lock"))));
}

TEST_F(CliCommands, ABackupThatCannotBeMadeIsAStorageError)
{
    // The company's archive folder lies below a file: it cannot be made.
    QFile blocker(QDir(work()).filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The archive path is set to a folder below the plain file just made.
    execute(sharedDb(), QStringLiteral("UPDATE Parametry SET KatalogArchiwum = 'plik/archiwum'"));
    const CliOutcome r = cli({QStringLiteral("kopia")});
    // The failure must map to exit code 3 and show the message about the ARCHIWUM folder.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Błąd generowania katalogu: ARCHIWUM"))) << r.err.toStdString();
}

} // namespace
} // namespace kzp::test
