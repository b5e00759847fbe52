/*
 * Keeps both switches as dynamic properties on the documents cursor. An unset property reads
 * false, so by default posting is off and lock checking is on.
 */
#include "data/AccountingSwitches.h"

#include "data/TDM.h"

namespace kzp {

namespace {

const char* const Posting = "kzpPostingInProgress";
const char* const LockCheckOff = "kzpLockCheckOff";

} // namespace

bool postingInProgress(const TDM& dm)
{
    return dm.TDokumenty.property(Posting).toBool();
}

void setPostingInProgress(TDM& dm, bool raised)
{
    dm.TDokumenty.setProperty(Posting, raised);
}

bool lockCheck(const TDM& dm)
{
    return !dm.TDokumenty.property(LockCheckOff).toBool();
}

void setLockCheck(TDM& dm, bool on)
{
    dm.TDokumenty.setProperty(LockCheckOff, !on);
}

} // namespace kzp
