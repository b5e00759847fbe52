#include "accounting/logic/DocumentLock.h"

#include "data/AccountingSwitches.h"

#include "data/TDM.h"
#include "store/Cursor.h"

namespace kzp {

namespace {

class LockCheckOff {
public:
    explicit LockCheckOff(TDM& dm) : m_dm(dm) { setLockCheck(m_dm, false); }
    ~LockCheckOff() { setLockCheck(m_dm, true); }
    LockCheckOff(const LockCheckOff&) = delete;
    LockCheckOff& operator=(const LockCheckOff&) = delete;

private:
    TDM& m_dm;
};

} // namespace

void toggleDocumentLock(TDM& dm)
{
    store::Cursor& d = dm.TDokumenty;
    if (!d.isOpen() || (d.recNo() < 0 && !d.isEditing()))
        return;
    LockCheckOff off(dm);
    const bool started = !d.isEditing();
    if (started)
        d.edit();
    const QVariant before = d.field("Blokada").value();
    try {
        d.setValue("Blokada", d.field("Blokada").asInt() > 0 ? 0 : 1);
        d.post();
    } catch (...) {
        // An edit the toggle started is dropped; one already open keeps its other changes and
        // gets its lock back as it was.
        if (started && d.isEditing())
            d.cancel();
        else if (d.isEditing())
            d.setValue("Blokada", before);
        throw;
    }
}

} // namespace kzp
