#include "support/CrashChild.h"

#include "data/FundOpening.h"
#include "support/FundFixture.h"

namespace kzp::test {

CrashChild::CrashChild(const QString& workDir, const DateTriple& processingDate)
    : dm((db.open(workDir), db)) // the database is open before the data module is made on it
    , ctx{dm, session, dialogs, {}}
{
    dm.openSharedCursors();
    logInAdministrator(session, workDir, processingDate);
}

bool CrashChild::openFund()
{
    dm.TKasy.first();
    return FundOpening(ctx).open();
}

} // namespace kzp::test
