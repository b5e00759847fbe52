// A takeover whose process dies at any sync of its files, or whose disk fills up there, leaves the
// whole new working directory or none; the next takeover to the same folder makes it whole.
#include "LegacyBooks.h"
#include "NewDirectoryRows.h"

#include "backup/faults/FaultInjection.h"
#include "maintenance/logic/Takeover.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kzp::test {

namespace {

TEST(TakeoverFaults, AKillOrAFullDiskAtEverySyncLeavesTheWholeDirectoryOrNone)
{
    qputenv("KZP_FAULT_ONLY", "sync");
    QTemporaryDir place;
    ScriptedDialogs dialogs;
    const QString reference = place.filePath("wzor");
    ASSERT_TRUE(Takeover(dialogs).run(legacyBooks(), reference, Takeover::WithoutRefused::No).succeeded);
    const QStringList whole = rowsOf(reference);

    const QString target = place.filePath("nowy");
    const FaultRun counting = runFaultChild({target}, place.path(), 0, "kill");
    ASSERT_EQ(counting.exitCode, 0);
    ASSERT_GT(counting.operations, 3);
    QDir(target).removeRecursively();

    for (const QString mode : {"kill", "full"})
        for (long at = 1; at <= counting.operations; ++at) {
            const FaultRun run = runFaultChild({target}, place.path(), at, mode);
            const std::string where = mode.toStdString() + " at sync " + std::to_string(at) + " (" +
                                      run.hit.toStdString() + ")";
            // A full disk refuses the takeover, except at the flush of the folder that holds it,
            // after the rename: the directory is whole by then.
            EXPECT_TRUE(mode == "kill" ? run.killed : run.exitCode == 10 || run.exitCode == 0) << where;
            if (QFileInfo::exists(target))
                EXPECT_EQ(rowsOf(target), whole) << where;
            else {
                const TakeoverResult again = Takeover(dialogs).run(legacyBooks(), target, Takeover::WithoutRefused::No);
                ASSERT_TRUE(again.succeeded) << where << ": " << again.message.toStdString();
                EXPECT_EQ(rowsOf(target), whole) << where;
            }
            EXPECT_FALSE(QFileInfo::exists(Takeover::buildingFolder(target))) << where;
            QDir(target).removeRecursively();
        }
    qunsetenv("KZP_FAULT_ONLY");
}

} // namespace

} // namespace kzp::test
