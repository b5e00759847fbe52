#include "store/Transaction.h"

#include "store/Database.h"
#include "store/StoreError.h"


namespace store {

Transaction::Transaction(Database& db) : m_db(db)
{
    if (db.inTransaction()) {
        m_savepoint = db.nextSavepointName();
        db.exec("SAVEPOINT " + m_savepoint);
    } else {
        db.exec("BEGIN IMMEDIATE");
    }
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    // After some errors (a full disk, an I/O error) the engine rolls the whole transaction back
    // on its own: nothing of it is stored, and that is what the caller must hear.
    if (!m_db.inTransaction()) {
        m_active = false;
        throw StoreError(RolledBackCode, QStringLiteral("Operacja została wycofana przez bazę danych po błędzie "
                                                        "zapisu: nic z niej nie zapisano."));
    }
    if (m_savepoint.isEmpty())
        m_db.exec("COMMIT");
    else
        m_db.exec("RELEASE " + m_savepoint);
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (!m_db.inTransaction())
        return; // the engine has rolled everything back already
    if (m_savepoint.isEmpty()) {
        m_db.exec("ROLLBACK");
    } else {
        m_db.exec("ROLLBACK TO " + m_savepoint);
        m_db.exec("RELEASE " + m_savepoint);
    }
}

} // namespace store
