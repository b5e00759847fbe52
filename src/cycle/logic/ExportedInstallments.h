#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace xbase {
class Table;
}

namespace kzp {

// The installments a payroll file (BAZA.DBF) holds under a fund's installment code, counted per
// employee number (B_NRP) and month (of B_DATWO). A row of the payroll's own that cannot be read
// is not ours and is passed over, and so are deleted rows.
class ExportedInstallments {
public:
    static ExportedInstallments read(const xbase::Table& file, const QString& code);

    // The employee numbers with an installment in the month.
    QSet<qint64> numbersIn(int year, int month) const;
    // How many installments the file holds for the employee in the month.
    int count(qint64 number, int year, int month) const { return m_rows.value(key(number, year, month)); }

private:
    static QString key(qint64 number, int year, int month);

    QHash<QString, int> m_rows;
    QHash<int, QSet<qint64>> m_numbers; // by year * 100 + month
};

} // namespace kzp
