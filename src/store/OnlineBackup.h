#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {

// Whole-database copies made through SQLite's online backup API: the copy is the state of one
// committed transaction of the source, also while another connection (or process) has the source
// open and is writing to it. A byte copy of a live database file may catch it half-written, and a
// hot journal beside it would belong to another state; neither happens here.
class OnlineBackup {
public:
    // Copies the database file `source` into `target` (made when missing, replaced wholly when it
    // exists). Waits up to `busyMs` for a writer of the source to finish its commit. Throws
    // StoreError when either file cannot be opened or the copy fails; the target is then left as
    // SQLite's rollback leaves it (its previous content, or an empty database when it was new).
    static void copy(const QString& source, const QString& target, int busyMs = 5000);

    // "ok" when PRAGMA integrity_check finds nothing wrong, otherwise its first findings (or the
    // reason the file could not be read), one per line.
    static QString integrityCheck(const QString& file);

    // The file's application_id and user_version, read from its header without writing anything.
    struct Marks {
        qint64 applicationId = 0;
        qint64 userVersion = 0;
    };
    static Marks marks(const QString& file);

    // Whether the file holds a table of that name (letter case ignored); false for a file that is
    // not a readable database.
    static bool hasTable(const QString& file, const QString& table);

    // The rows of a query run on the file opened read-only (nothing is written, not even a
    // journal mode). Throws StoreError when the file or the query cannot be read.
    static QList<QVariantList> readRows(const QString& file, const QString& sql);
};

} // namespace store
