// kzp-cli przenies on the Paradox books kzp_legacy_demo writes from the demo: the clean books come
// over with a PDF report and open for a carried-over user once the password is replaced; books with
// broken rows come over only when the command line answers yes.
#include "CliFixture.h"

#include "data/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kzp::test {
namespace {

class CliTakeover : public CliTest {
protected:
    // The demo copy written as Paradox books by the tool into the folder "paradox" beside it.
    QString writeBooks(bool broken)
    {
        const QString folder = m_out.filePath(QStringLiteral("paradox"));
        QStringList args{QStringLiteral("--z"), work(), folder};
        if (broken)
            args.prepend(QStringLiteral("--bledne-wiersze"));
        const CliOutcome tool = runProgram(QStringLiteral(KZP_LEGACY_DEMO), args);
        EXPECT_EQ(tool.exitCode, 0) << tool.err.toStdString();
        return folder;
    }
    CliOutcome takeOver(const QString& paradox, const QString& target, const QStringList& extra = {})
    {
        return runProgram(QStringLiteral(KZP_CLI), QStringList{QStringLiteral("przenies"), paradox, target} + extra);
    }
    CliOutcome statementZ1(const QString& workDir, const QString& file)
    {
        return runProgram(QStringLiteral(KZP_CLI),
                          {"--katalog", workDir, "--uzytkownik", "KASJER", "zestawienie", "Z1", "--kasa", "1", "--miesiac",
                           "2026-11", "--format", "txt", "--plik", file},
                          QStringLiteral("kasa1"));
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_out;
};

TEST_F(CliTakeover, CleanBooksComeOverWithAPdfReportAndOpenOnceTheCarriedOverPasswordIsReplaced)
{
    const QString paradox = writeBooks(false);
    const QString target = m_out.filePath(QStringLiteral("nowy")), report = m_out.filePath(QStringLiteral("raport.pdf"));
    const CliOutcome r = takeOver(paradox, target, {"--plik", report, "--format", "pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(contents(report).startsWith("%PDF-"));

    // The password came from a table anyone could read: kzp-cli sends the user to kzp to replace it.
    const QString z1 = m_out.filePath(QStringLiteral("z1.txt"));
    const CliOutcome refused = statementZ1(target, z1);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("przeniesiono z poprzedniego programu"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("zastąpić nowym przy pierwszym logowaniu w programie kzp")));
    EXPECT_FALSE(refused.err.contains(QStringLiteral("hasłem początkowym")));
    EXPECT_FALSE(QFileInfo::exists(z1));

    // With the password chosen again the new directory prints what the old books did.
    execute(QDir(target).filePath(QStringLiteral("dane.sqlite")),
            QStringLiteral("UPDATE hasla SET Haslo = '%1' WHERE NazwaKrotka = 'KASJER'").arg(PasswordHash::hash(QStringLiteral("kasa1"))));
    const QString before = m_out.filePath(QStringLiteral("z1-demo.txt"));
    ASSERT_EQ(statementZ1(work(), before).exitCode, 0);
    const CliOutcome opened = statementZ1(target, z1);
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_GT(contents(z1).size(), 200);
    EXPECT_EQ(contents(z1), contents(before));
}

TEST_F(CliTakeover, BrokenRowsAreLeftOutOnlyWithYes)
{
    const QString paradox = writeBooks(true);
    struct Case {
        const char* what;
        QStringList extra;
        int exitCode;
        bool made;
    };
    const Case cases[] = {
        {"asked without --tak", {}, 1, false},
        {"answered with --tak", {QStringLiteral("--tak")}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = m_out.filePath(QStringLiteral("nowy"));
        const CliOutcome r = takeOver(paradox, target, c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(QFileInfo(target).isDir(), c.made);
        EXPECT_TRUE(r.err.contains(QStringLiteral("RATY.DB"))) << r.err.toStdString();
        // Only the books and, when made, the new directory.
        const QString expected = c.made ? QStringLiteral("nowy paradox") : QStringLiteral("paradox");
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name).join(' '),
                  expected);
    }
}

} // namespace
} // namespace kzp::test
