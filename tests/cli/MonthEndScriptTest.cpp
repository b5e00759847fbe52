// scripts/month-end on a fresh demo made by kzp_demo: whole months of both funds through kzp-cli.
#include "CliFixture.h"

#include "data/PasswordHash.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kzp::test {
namespace {

class MonthEndScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_work = QDir(m_dir.path()).filePath(QStringLiteral("dane"));
        const CliOutcome demo = runProgram(QStringLiteral(KZP_DEMO), {m_work, QStringLiteral("2026-12-11")});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        // The administrator who runs the closing data check has a password of his own.
        execute(QDir(m_work).filePath(QStringLiteral("dane.sqlite")),
                QStringLiteral("UPDATE hasla SET Haslo = '%1' WHERE NazwaKrotka = 'ADMIN'")
                    .arg(PasswordHash::hash(QStringLiteral("nocna7"))));
    }

    CliOutcome monthEnd(int fund, const QString& month, bool payroll)
    {
        QStringList args{m_work, QString::number(fund), month};
        if (payroll)
            args << QDir(m_work).filePath(QStringLiteral("place"));
        return runProgram(QStringLiteral(KZP_MONTH_END), args, QStringLiteral("kasa1"), QString(),
                          {QStringLiteral("KZP_UZYTKOWNIK=KASJER"), QStringLiteral("KZP_CLI=") + QStringLiteral(KZP_CLI),
                           QStringLiteral("KZP_PLACE_ZASTEPCZE=") + QStringLiteral(KZP_PAYROLL_STANDIN),
                           QStringLiteral("KZP_KONTROLA_UZYTKOWNIK=ADMIN"), QStringLiteral("KZP_KONTROLA_HASLO=nocna7")});
    }

    QVariant fundField(int fund, const QString& field) const
    {
        return scalar(QDir(m_work).filePath(QStringLiteral("dane.sqlite")),
                      QStringLiteral("SELECT \"%1\" FROM kasy WHERE Identyfikator = %2").arg(field).arg(fund));
    }
    QString statement(const QString& month, const QString& name) const
    {
        return QDir(m_work).filePath(QStringLiteral("zestawienia/%1/%2").arg(month, name));
    }

    QTemporaryDir m_dir;
    QString m_work;
};

TEST_F(MonthEndScript, RunsThePayrollFundsMonthsToTheYearClosing)
{
    // November was exported and closed by the payroll before the demo was made; December is a
    // whole month from its generation on.
    for (const QString& month : {QStringLiteral("2026-11"), QStringLiteral("2026-12")}) {
        SCOPED_TRACE(month.toStdString());
        const CliOutcome r = monthEnd(1, month, true);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The month ends with the data check finding nothing.
        EXPECT_TRUE(r.out.contains(QStringLiteral("Nie stwierdzono niezgodności w danych."))) << r.out.toStdString();
        for (const QString& name : {QStringLiteral("Z1"), QStringLiteral("F1")}) {
            QFile pdf(statement(month, QStringLiteral("%1-kasa1-%2.pdf").arg(name, month)));
            QFile xlsx(statement(month, QStringLiteral("%1-kasa1-%2.xlsx").arg(name, month)));
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.read(4) == "%PDF");
            EXPECT_TRUE(xlsx.read(2) == "PK");
        }
    }
    EXPECT_EQ(fundField(1, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(fundField(1, QStringLiteral("RokImportu")).toInt() * 100 + fundField(1, QStringLiteral("McImportu")).toInt(),
              202612);
    const QString fund = QDir(m_work).filePath(QStringLiteral("Kas1/dane.sqlite"));
    // What the payroll withheld in December was booked, posted, and the year closed into 2027.
    EXPECT_GT(scalar(fund, QStringLiteral("SELECT COUNT(*) FROM RATY WHERE Status = 'P' AND DataOperacji = '2026-12-31'"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(fund, QStringLiteral("SELECT COUNT(*) FROM Dok2026 WHERE Mc = 12 AND IdKoduDokumentu = 1")).toInt(), 1);
    EXPECT_EQ(scalar(fund, QStringLiteral("SELECT COUNT(*) FROM Dok2027 WHERE IdKoduDokumentu = 0")).toInt(), 1);
    const QString backup = QDir(m_work).filePath(QStringLiteral("archiwum/KZP__")
                                                 + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(QFile::exists(QDir(backup).filePath(QStringLiteral("Kas1/dane.sqlite"))));
}

TEST_F(MonthEndScript, RegistersAFundWithoutPayrollAndStopsAtTheFirstRefusal)
{
    // December before November is closed: generated, registered and posted, then the closing
    // refuses; the script ends there with kzp-cli's code and writes no statements.
    const CliOutcome early = monthEnd(2, QStringLiteral("2026-12"), false);
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.err.contains(QStringLiteral("krok \"zamknij\" zakończony kodem 1"))) << early.err.toStdString();
    EXPECT_EQ(fundField(2, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-10-31"));
    EXPECT_FALSE(QDir(QDir(m_work).filePath(QStringLiteral("zestawienia/2026-12"))).exists());

    const CliOutcome november = monthEnd(2, QStringLiteral("2026-11"), false);
    ASSERT_EQ(november.exitCode, 0) << november.err.toStdString();
    EXPECT_EQ(fundField(2, QStringLiteral("DataZamkniecia")).toString(), QStringLiteral("2026-11-30"));
    EXPECT_EQ(fundField(2, QStringLiteral("RokImportu")).toInt() * 100 + fundField(2, QStringLiteral("McImportu")).toInt(),
              202611);
    EXPECT_TRUE(QFile::exists(statement(QStringLiteral("2026-11"), QStringLiteral("F1-kasa2-2026-11.xlsx"))));
}

} // namespace
} // namespace kzp::test
