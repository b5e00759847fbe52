#pragma once

#include "data/Session.h"
#include "tools/DemoData.h"

#include <QDate>
#include <QTemporaryDir>

namespace kzp::test {

// The demo made for 2026-12-11 in a temporary folder, and a clerk with every right working in it
// on the given day.
struct DemoClerk {
    QTemporaryDir dir;
    Session session;

    explicit DemoClerk(const DateTriple& day)
    {
        demo::makeDemoWorkingDirectory(dir.path(), QDate(2026, 12, 11));
        session.workDir = dir.path();
        session.processingDate = day;
        for (bool& right : session.currentUser.rights)
            right = true;
    }
};

} // namespace kzp::test
