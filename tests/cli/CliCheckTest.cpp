// kzp-cli sprawdz: the data check from the command line, its exit code and its findings.
#include "CliFixture.h"

#include "data/PasswordHash.h"

#include <QJsonArray>

namespace kzp::test {
namespace {

// Every test here runs as ADMIN with a changed password, on the test's own copy of the demo.
class CliCheck : public CliTest {
protected:
    void SetUp() override
    {
        // The base SetUp copies the demo first, so the update below lands in this test's copy.
        CliTest::SetUp();
        // The demo's administrator still has the initial password, which the command line refuses.
        execute(sharedDb(), QStringLiteral("UPDATE hasla SET Haslo = '%1' WHERE NazwaKrotka = 'ADMIN'")
                                .arg(PasswordHash::hash(QStringLiteral("nocna7"))));
    }

    // Putting --uzytkownik first stops cli() from adding KASJER; the password goes to the child
    // through the environment.
    CliOutcome check(const QStringList& extra = {})
    {
        return cli(QStringList{QStringLiteral("--uzytkownik"), QStringLiteral("ADMIN")} + extra +
                       QStringList{QStringLiteral("sprawdz")},
                   QStringLiteral("nocna7"));
    }
};

TEST_F(CliCheck, CleanBooksExitZeroAndABrokenRowIsNamedWithExitOne)
{
    const CliOutcome clean = check();
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_TRUE(clean.out.contains(QStringLiteral("Nie stwierdzono niezgodności w danych."))) << clean.out.toStdString();

    // The lowest RATY row is pointed at loan 999999, and the check is expected to name exactly
    // that row.
    const qint64 repayment = scalar(fundDb(1), QStringLiteral("SELECT MIN(Identyfikator) FROM RATY")).toLongLong();
    execute(fundDb(1), QStringLiteral("UPDATE RATY SET IdentyfikatorPozyczki = 999999 WHERE Identyfikator = %1")
                           .arg(repayment));

    const CliOutcome text = check();
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(text.out.contains(QStringLiteral("RATY, wiersz %1").arg(repayment))) << text.out.toStdString();

    const CliOutcome json = check({QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject result = json.json().value("wynik").toObject();
    bool named = false;
    for (const QJsonValue& finding : result.value("lista").toArray()) {
        const QJsonObject f = finding.toObject();
        // named is overwritten by each finding with this rule, so the last such finding decides
        // the result.
        if (f.value("regula").toString() == QLatin1String("splata-bez-pozyczki"))
            named = f.value("kasa").toInt() == 1 && f.value("tabela").toString() == QLatin1String("RATY") &&
                    f.value("wiersz").toInteger() == repayment;
    }
    EXPECT_TRUE(named) << json.out.toStdString();
    // The count in the result must agree with the length of the list.
    EXPECT_EQ(result.value("niezgodnosci").toInt(), result.value("lista").toArray().size());
}

TEST_F(CliCheck, OnlyTheAdministratorChecks)
{
    // With no --uzytkownik, cli() runs as KASJER, who must be refused with exit 1.
    const CliOutcome r = cli({QStringLiteral("sprawdz")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nie masz uprawnień administratora !!!"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Nie stwierdzono")));
}

} // namespace
} // namespace kzp::test
