#pragma once

#include "maintenance/logic/CheckFinding.h"

#include <QDate>
#include <QString>

namespace store {
class Database;
}

namespace kzp {

class TDM;

// One fund as the families of the data check see it: its register row, its database (attached to
// the check's own connection) and the data module pointed at its folder; findings go to `found`.
struct CheckedFund {
    store::Database& db;
    TDM& dm;
    CheckFindings& found;
    QString workDir;
    int id = 0;
    QString name;
    QString folder;
    QDate closedUntil;   // DataZamkniecia; null when no month is closed
    bool payroll = false; // CzyPlace
    QString payrollFolder;
    QString installmentCode; // KodRata

    void add(CheckFinding::Rule rule, const QString& table, qint64 row, const QString& text) const
    {
        found.append({rule, id, name, table, row, text});
    }
    // "SELECT ... FROM <qualified table>" for a table of the fund.
    QString qualified(const QString& table) const;
    bool hasTable(const QString& table) const;
};

} // namespace kzp
