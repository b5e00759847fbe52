#pragma once

#include "common/Dialogs.h"
#include "common/DateTriple.h"
#include "data/RuleContext.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"

#include <QString>

namespace kzp::test {

// What a crash test's child process works in: its own connection to the working directory, the
// data module with the shared cursors open on the first fund, the administrator with every right
// for the processing date, and messages that answer Yes to every question. Install the rules the
// work needs on ctx, then open the fund.
class CrashChild {
public:
    CrashChild(const QString& workDir, const DateTriple& processingDate);
    // Opens the first fund for the processing date; false when it cannot be opened.
    bool openFund();

    class AnswersYes : public Dialogs {
    public:
        Button show(const Message& m) override { return (m.buttons & Yes) ? Yes : Ok; }
    };

    store::Database db;
    TDM dm;
    Session session;
    AnswersYes dialogs;
    RuleContext ctx;
};

} // namespace kzp::test
