#pragma once

namespace kzp {

struct CheckedFund;

// Closed months left as they were closed. Our rows carry no time of change: the who-changed stamp
// names the last user who stored a row, not when. What does record a month's ledger as it stood is
// the month's automatic posting, which is made before the month is closed and cannot be made
// after. So for every closed month with an automatic posting (the latest one when the month was
// posted again), the entries the posting would write from the ledger and the operation map today
// must be the entries it wrote: a row of the month added, changed or removed after the posting
// shows as a difference. Years purged behind balance rows are left out (the purge rewrites their
// last month by design), and so are closed months that were never posted.
void checkClosedMonths(const CheckedFund& fund);

} // namespace kzp
