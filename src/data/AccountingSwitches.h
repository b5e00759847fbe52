#pragma once

namespace kzp {

class TDM;

// The data module's accounting switches. Posting in progress is raised while the automatic posting
// dialog is open: the insert and edit rules of documents and entries and every effect on the
// documents window stand aside. Lock checking is on except while a document's lock is being
// toggled. Both live with the data module's documents cursor, so every unit that holds the data
// module sees the same switches.
bool postingInProgress(const TDM& dm);
void setPostingInProgress(TDM& dm, bool raised);
bool lockCheck(const TDM& dm);
void setLockCheck(TDM& dm, bool on);

} // namespace kzp
