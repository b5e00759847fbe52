#pragma once

#include "store/TableRef.h"

#include <QDate>
#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace kzp {

// One export to payroll that was started: what the fund wrote down, in a transaction of its own,
// before BAZA.DBF was touched. The installments were to be appended after the file's first
// `recordsBefore` records, in this order.
struct StartedExport {
    struct Row {
        qint64 rowid = 0; // of the deductions row
        qint64 number = 0; // NrPracownika
        QDate date;
        double amount = 0;
    };

    qint64 id = 0;
    QString file;
    qint64 recordsBefore = 0;
    int year = 0;
    int month = 0;
    QString deductionsTable; // the month's table the rows belong to
    QString code;            // KodRata written into B_NRS
    QList<Row> rows;

    // Whether a B_NRS value read from the file is this code: the field may be narrower than the
    // code, so it holds what fits of it.
    static bool isCode(const QString& written, const QString& code)
    {
        const QString w = written.trimmed();
        return !w.isEmpty() && code.trimmed().startsWith(w);
    }
};

// The fund's journal of exports to payroll (table EksportPlac of the fund's database): a row is
// written when an export starts and deleted in the transaction that marks its installments "P", so
// a row that stays tells of an export that was interrupted between the two. The table is made by
// the first export; reading a fund without it writes nothing.
class ExportJournal {
public:
    static inline const QString TableName = QStringLiteral("EksportPlac");

    ExportJournal(store::Database& db, const QString& fundFolder);

    // The exports started and not finished, oldest first. Cheap when there are none.
    QList<StartedExport> pending() const;

    // Writes the start of an export (in the caller's transaction, or one of its own); sets its id.
    void start(StartedExport& e) const;
    // Marks the export's installments "P" and forgets the export, in one transaction.
    void finish(const StartedExport& e) const;
    // Forgets the export without marking anything.
    void drop(const StartedExport& e) const;

private:
    store::TableRef table() const { return {m_folder, TableName}; }
    void ensureTable() const;
    // Forgets the export, having marked its installments when asked, in one transaction.
    void end(const StartedExport& e, bool mark) const;

    store::Database& m_db;
    QString m_folder;
};

} // namespace kzp
