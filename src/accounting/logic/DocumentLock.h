#pragma once

namespace kzp {

class TDM;

// The lock toggle of the current document of TDokumenty: lock checking is switched off, the
// document is put into edit (the edit rules of rights and pending entries still apply), its
// Blokada flips between 0 and 1 and it is saved through the save rules, so a document of a closed
// month can be neither locked nor unlocked. Lock checking is on again on every way out; an edit
// the toggle started and could not save is dropped, and an edit that was open before it gets its
// lock value back, so the document keeps its lock as it was.
// A refusal is thrown as the rule's error. Nothing happens without a current document.
void toggleDocumentLock(TDM& dm);

} // namespace kzp
