// The child process of the fault tests: makes one backup or one restore, with the fault shim
// preloaded, and says by its exit code how it ended.
//   kzp_fault_child backup <working dir> <archive> <backup name>
//   kzp_fault_child restore <working dir> <archive> <backup name>
// Exit codes: 0 done and reported done; 10 refused or failed with an error message shown;
// 11 failed without a message, or done with an error shown; 12 the working directory could not
// be opened (nothing was started); 2 wrong arguments.
#include "common/DateTriple.h"
#include "common/Dialogs.h"
#include "maintenance/logic/BackupMaking.h"
#include "maintenance/logic/BackupRestore.h"
#include "maintenance/logic/FileCopier.h"
#include "support/CrashChild.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <memory>

namespace {

class Quiet : public kzp::CopyObserver {
public:
    void log(const QString&) override {}
    void folderGauge(int, int) override {}
    void fileGauge(int, int) override {}
    void currentFile(const QString&) override {}
    void currentFolders(const QString&) override {}
};

// Answers Yes and remembers whether an error was shown.
class Recording : public kzp::Dialogs {
public:
    Button show(const Message& m) override
    {
        if (m.icon == Icon::Error)
            errors = true;
        std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return (m.buttons & Yes) ? Yes : Ok;
    }
    bool errors = false;
};

int outcome(bool done, const Recording& dialogs)
{
    if (done)
        return dialogs.errors ? 11 : 0;
    return dialogs.errors ? 10 : 11;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString& workDir = args[2];
    const QString& archive = args[3];
    const QString& name = args[4];
    Recording dialogs;
    Quiet quiet;
    try {
        if (args[1] == QLatin1String("backup"))
            return outcome(kzp::BackupMaking(dialogs, archive, name).make(workDir, quiet), dialogs);
        if (args[1] == QLatin1String("restore")) {
            std::unique_ptr<kzp::test::CrashChild> child;
            try {
                child = std::make_unique<kzp::test::CrashChild>(workDir, kzp::DateTriple::fromValues(2004, 6, 30));
            } catch (const std::exception&) {
                return 12;
            }
            kzp::RuleContext ctx{child->dm, child->session, dialogs, {}};
            const QDateTime now(QDate(2004, 6, 30), QTime(14, 5, 9));
            return outcome(kzp::BackupRestore(ctx, workDir, archive).restore(name, quiet, now).restored, dialogs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return dialogs.errors ? 10 : 11;
    }
    return 2;
}
