/*
 * Opens a working directory through store::Database and dumps it as text, so that two directories
 * can be compared with one equality. Tables are listed per folder through store::Tables, sorted,
 * and read in rowid order.
 */
#include "NewDirectoryRows.h"

#include "store/Database.h"
#include "store/Tables.h"

#include <QDir>

namespace kzp::test {

QStringList rowsOf(const QString& workDir)
{
    QStringList out;
    try {
        store::Database db;
        db.open(workDir);
        store::Statement check = db.prepare("PRAGMA integrity_check");
        check.step();
        // Only the check's first answer is taken; callers expect "ok" there.
        out << check.text(0);
        // Only the top folder and Kas3 are read, whatever other fund folders exist.
        for (const QString& folder : {workDir, QDir(workDir).filePath("Kas3")}) {
            const store::Tables tables(db);
            QStringList names = tables.names(folder);
            names.sort();
            for (const QString& name : names) {
                store::Statement q =
                    db.prepare(QString("SELECT * FROM %1 ORDER BY rowid").arg(tables.qualified({folder, name})));
                while (q.step()) {
                    QStringList cells{name};
                    for (int i = 0; i < q.columnCount(); ++i)
                        cells << (name == "hasla" && i == 1 ? QString() : q.value(i).toString());
                    out << cells.join('|');
                }
            }
        }
    } catch (const std::exception&) {
        // Any failure to open, prepare or read gives an empty list rather than a partial one.
        return {};
    }
    return out;
}

} // namespace kzp::test
