/*
 * Answers whether the session holds the update right, and shows the refusal message only when it
 * does not.
 */
#include "data/UpdateRight.h"

#include "common/Dialogs.h"
#include "data/Session.h"

namespace kzp {

bool mayUpdate(const Session& session, Dialogs& dialogs)
{
    if (session.hasRight(RightUpdate))
        return true;
    dialogs.error(NoUpdateRightText, UsersCheckCaption);
    return false;
}

} // namespace kzp
