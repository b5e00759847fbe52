#include "data/UpdateRight.h"

#include "common/Dialogs.h"
#include "data/Session.h"
#include "store/StoreError.h"

namespace kzp::updateRight {

bool checkUpdateRight(const Session& session, Dialogs& dialogs)
{
    if (session.hasRight(RightUpdate))
        return true;
    dialogs.error(Refusal, Caption);
    return false;
}

void requireUpdateRight(const Session& session)
{
    if (!session.hasRight(RightUpdate))
        throw store::RuleError(Refusal);
}

} // namespace kzp::updateRight
