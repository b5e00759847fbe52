// The archive and maintenance windows fit a 1024 x 768 screen whole, with every control reachable,
// also with long names and many backups.
#include "BackupFixture.h"
#include "CopyLog.h"

#include "maintenance/TFKasowanieArchiwum.h"
#include "maintenance/TFKasowanieDanych.h"
#include "maintenance/TFKopiowaniePlikow.h"
#include "maintenance/TFOdtwarzanieKopii.h"
#include "maintenance/logic/DataCopy.h"
#include "maintenance/logic/FileCopier.h"
#include "support/WindowFit.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace kzp::test {
namespace {

// Gives the fund, a member and a deep printout folder long Polish names, so the windows must lay
// out the longest text they are likely to show.
class BackupWindowSizes : public BackupFund {
protected:
    void SetUp() override
    {
        BackupFund::SetUp();
        store::Cursor& fund = m_dm->TKasy;
        fund.edit();
        fund.setValue("NazwaKasy", QStringLiteral("KZP przy ZM „Beskid” w Żywcu"));
        fund.post();
        addContribution(addMember(QStringLiteral("Żółkiewska-Świętochowska"), 1), "20", 20.0, QDate(2004, 1, 31));
        // A deep folder of the working directory with long Polish names, as clerks keep printouts.
        const QString deep = QDir(workDir()).filePath(
            QStringLiteral("wydruki/2004/Zestawienia miesięczne dla księgowości/Potwierdzenia sald członków"));
        QDir().mkpath(deep);
        QFile file(QDir(deep).filePath(QStringLiteral("Potwierdzenie salda – Żółkiewska-Świętochowska Grażyna.pdf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF");
    }

    void expectFits(QWidget& window, const char* picture)
    {
        // The misfits are joined into one string, so an empty string means none and a failure
        // prints them all along with the window's class.
        EXPECT_EQ(misfitsOnSmallestScreen(window).join(" | ").toStdString(), "") << window.metaObject()->className();
        keepPicture(window, picture);
    }
};

TEST_F(BackupWindowSizes, EveryWindowFitsTheSmallestScreen)
{
    // Five backups, one with a time after the date, so the backup lists have several entries.
    for (const char* day : {"2004-03-31", "2004-04-30", "2004-05-31", "2004-06-01", "2004-06-30_14-05-09"})
        backUp(DataCopy::Prefix + QString::fromLatin1(day));

    {
        // The copier really runs, so its log and progress are filled before the window is
        // measured.
        TFKopiowaniePlikow copying(m_dialogs);
        const QString folder = QDir(archive()).filePath(DataCopy::Prefix + QStringLiteral("2004-07-01"));
        ASSERT_TRUE(QDir().mkpath(folder));
        m_dialogs.answer(Dialogs::Yes);
        ASSERT_TRUE(copying.prepare(DataCopy::parameters(workDir(), folder, archive())));
        copying.show();
        copying.copy();
        expectFits(copying, "kopiowanie_plikow");
        // The copy is done by now, so reject closes the window.
        copying.reject();
    }
    {
        TFOdtwarzanieKopii restoring(*m_ctx, workDir(), archive());
        restoring.choose(DataCopy::Prefix + QStringLiteral("2004-05-31"));
        expectFits(restoring, "odtwarzanie_kopii");
        restoring.reject();
    }
    {
        TFKasowanieArchiwum deleting(m_dialogs, archive());
        expectFits(deleting, "kasowanie_archiwum");
        deleting.reject();
    }
    {
        TFKasowanieDanych purging(*m_ctx);
        purging.prepare();
        expectFits(purging, "kasowanie_danych");
        // While it purges, its waiting panel shows too.
        purging.pnlCzekaj->show();
        expectFits(purging, "kasowanie_danych_czekaj");
        purging.pnlCzekaj->hide();
        purging.reject();
    }
}

} // namespace
} // namespace kzp::test
