// A takeover killed at any stage leaves either the whole new working directory or none, and the
// next takeover to the same folder clears what the killed one left and makes it whole.
#include "LegacyBooks.h"
#include "NewDirectoryRows.h"

#include "maintenance/logic/Takeover.h"
#include "support/KillChild.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

char stageMark(Takeover::Stage stage, const QString& text)
{
    switch (stage) {
    case Takeover::Stage::Reading: return 'r';
    case Takeover::Stage::Table: return text == "Kas3/WPLATY.DB" ? 'w' : 't';
    case Takeover::Stage::Verifying: return 'v';
    case Takeover::Stage::Syncing: return 's';
    case Takeover::Stage::Renaming: return 'n';
    case Takeover::Stage::Done: return 'd';
    }
    return '?';
}

TEST(TakeoverCrash, AKillAtAnyStageLeavesTheWholeDirectoryOrNone)
{
    QTemporaryDir place;
    ScriptedDialogs dialogs;
    const FakeSource books = legacyBooks();
    const QString reference = place.filePath("wzor");
    ASSERT_TRUE(Takeover(dialogs).run(books, reference, Takeover::WithoutRefused::No).succeeded);
    const QStringList whole = rowsOf(reference);
    ASSERT_EQ(whole.value(0), "ok");

    int complete = 0, absent = 0;
    const QString target = place.filePath("nowy");
    for (char stage : {'r', 't', 'w', 'v', 's', 'n', 'd'})
        for (useconds_t after : {0u, 3000u, 30000u}) {
            const int status = runAndKillIn(
                [&](const Stages& stages) {
                    ScriptedDialogs quiet;
                    Takeover(quiet, [&](Takeover::Stage s, const QString& text, int, int) {
                        stages.reached(stageMark(s, text));
                    }).run(books, target, Takeover::WithoutRefused::No);
                },
                stage, after);
            ASSERT_NE(status, -1);
            const std::string at = std::string("stage ") + stage + " +" + std::to_string(after) + "us";
            if (QFileInfo::exists(target)) {
                ++complete;
                EXPECT_EQ(rowsOf(target), whole) << at;
                EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target))) << at;
            } else {
                ++absent;
                // What was left behind goes with the next run, which makes the directory whole.
                const TakeoverResult again = Takeover(dialogs).run(books, target, Takeover::WithoutRefused::No);
                ASSERT_TRUE(again.succeeded) << at << ": " << again.message.toStdString();
                EXPECT_EQ(rowsOf(target), whole) << at;
                EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target))) << at;
            }
            QDir(target).removeRecursively();
        }
    // Kills landed both before and after the directory got its name.
    EXPECT_GT(absent, 0);
    EXPECT_GT(complete, 0);
}

} // namespace

} // namespace kzp::test
