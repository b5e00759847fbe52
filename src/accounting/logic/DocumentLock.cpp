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
    try {
        d.setValue("Blokada", d.field("Blokada").asInt() > 0 ? 0 : 1);
        d.post();
    } catch (...) {
        if (started && d.isEditing())
            d.cancel();
        throw;
    }
}

} // namespace kzp
