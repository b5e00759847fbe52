// The demo's Paradox books as kzp_legacy_demo writes them with its broken rows, taken over: the
// three rows are refused and listed with table, row and reason, and the administrator's answer
// decides between a new directory with equal control figures and nothing at all.
#include "legacy/ParadoxDirectory.h"
#include "maintenance/logic/Takeover.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

class LegacyDemoTakeover : public ::testing::Test {
protected:
    // The tool's books are written once for all the cases (making the demo takes a while).
    static void SetUpTestSuite()
    {
        s_place = new QTemporaryDir;
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(KZP_LEGACY_DEMO), {"--bledne-wiersze", paradox()});
        const bool finished = tool.waitForFinished(300000);
        s_toolSaid = QString::fromUtf8(tool.readAll());
        s_toolOk = finished && tool.exitCode() == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_place;
        s_place = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_toolOk) << s_toolSaid.toStdString(); }

    static QString paradox() { return s_place->filePath("paradox"); }
    TakeoverResult run(const QString& target)
    {
        legacy::ParadoxDirectory source(paradox());
        return Takeover(m_dialogs).run(source, target, Takeover::WithoutRefused::Ask);
    }
    static const TakeoverTableCount* count(const TakeoverResult& r, const QString& table)
    {
        for (const TakeoverTableCount& t : r.tables)
            if (t.table == table)
                return &t;
        return nullptr;
    }

    inline static QTemporaryDir* s_place = nullptr;
    inline static QString s_toolSaid;
    inline static bool s_toolOk = false;
    QTemporaryDir m_out;
    ScriptedDialogs m_dialogs;
};

// The rows the tool adds, each the last row of its table in the first fund, and a word of the reason.
struct BrokenRow {
    const char* table;
    const char* reason;
};
const BrokenRow Broken[] = {
    {"Kas1/RATY.DB", "999999"},
    {"Kas1/WPLATY.DB", "DataOperacji"},
    {"Kas1/NUMERYDOK.DB", "drugi licznik"},
};

TEST_F(LegacyDemoTakeover, TheBrokenRowsAreListedAndStopMakesNothing)
{
    EXPECT_EQ(s_toolSaid.count("Błędny wiersz:"), 3) << s_toolSaid.toStdString();
    const QString target = m_out.filePath("nowy");
    m_dialogs.answer(Dialogs::No);
    const TakeoverResult r = run(target);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(m_dialogs.pendingAnswers(), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target)));
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    ASSERT_EQ(r.refusals.size(), 3) << r.message.toStdString();
    ASSERT_FALSE(m_dialogs.shown().isEmpty());
    const QString question = m_dialogs.shown().first().text;
    for (const BrokenRow& b : Broken) {
        SCOPED_TRACE(b.table);
        // The tool names each row's file as the takeover does.
        EXPECT_TRUE(s_toolSaid.contains(QStringLiteral("Błędny wiersz: %1: ").arg(QLatin1String(b.table))));
        const TakeoverTableCount* t = count(r, QString::fromLatin1(b.table));
        ASSERT_NE(t, nullptr);
        const auto refusal = std::find_if(r.refusals.cbegin(), r.refusals.cend(),
                                          [&](const TakeoverRefusal& x) { return x.table == QLatin1String(b.table); });
        ASSERT_NE(refusal, r.refusals.cend());
        EXPECT_EQ(refusal->row, t->read);
        EXPECT_TRUE(refusal->reason.contains(QLatin1String(b.reason))) << refusal->reason.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("%1, wiersz %2: %3").arg(refusal->table).arg(refusal->row).arg(refusal->reason)))
            << question.toStdString();
    }
}

TEST_F(LegacyDemoTakeover, GoingOnWithoutThemGivesEqualControlFigures)
{
    const QString target = m_out.filePath("nowy");
    m_dialogs.answer(Dialogs::Yes);
    const TakeoverResult r = run(target);
    ASSERT_TRUE(r.succeeded) << r.message.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(r.refusals.size(), 3);
    ASSERT_EQ(r.funds.size(), 2);
    for (const FundControlFigures& fund : r.funds) {
        EXPECT_TRUE(fund.equal()) << fund.fundName.toStdString();
        EXPECT_GT(fund.figures.size(), 5);
    }
    for (const TakeoverTableCount& t : r.tables) {
        const bool broken = std::any_of(std::begin(Broken), std::end(Broken),
                                        [&](const BrokenRow& b) { return t.table == QLatin1String(b.table); });
        EXPECT_EQ(t.refused, broken ? 1 : 0) << t.table.toStdString();
        EXPECT_EQ(t.written, t.read - t.refused) << t.table.toStdString();
    }
}

} // namespace

} // namespace kzp::test
