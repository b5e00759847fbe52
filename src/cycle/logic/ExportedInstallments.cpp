/*
 * Builds a read-only count of the payroll file's installments under one code, in a single pass
 * over the file. Rows that are deleted, carry another code or throw while being read are skipped.
 * count() and numbersIn() then answer from two hashes filled together in read().
 */
#include "cycle/logic/ExportedInstallments.h"

#include "cycle/logic/ExportJournal.h"
#include "xbase/Error.h"
#include "xbase/Table.h"

#include <QDate>

namespace kzp {

QString ExportedInstallments::key(qint64 number, int year, int month)
{
    // Number, year and month joined by slashes, with the month unpadded, so each employee and
    // month pair gets its own key.
    return QStringLiteral("%1/%2/%3").arg(number).arg(year).arg(month);
}

ExportedInstallments ExportedInstallments::read(const xbase::Table& t, const QString& code)
{
    ExportedInstallments result;
    const int nrp = t.fieldIndex(QStringLiteral("B_NRP")), nrs = t.fieldIndex(QStringLiteral("B_NRS")),
              datwo = t.fieldIndex(QStringLiteral("B_DATWO"));
    for (qint64 row = 0; row < t.recordCount(); ++row) {
        if (t.isDeleted(row))
            continue;
        try {
            // The check is a prefix match on trimmed text, because the file's field may hold only
            // the start of the code.
            if (!StartedExport::isCode(t.text(row, nrs), code))
                continue;
            const QDate date = t.date(row, datwo);
            const qint64 number = t.integer(row, nrp);
            ++result.m_rows[key(number, date.year(), date.month())];
            // Because months run from 1 to 12, year * 100 + month gives each month its own key.
            result.m_numbers[date.year() * 100 + date.month()].insert(number);
        } catch (const xbase::Error&) {
            // a row of the payroll's own that is not ours to read
        }
    }
    return result;
}

QSet<qint64> ExportedInstallments::numbersIn(int year, int month) const
{
    return m_numbers.value(year * 100 + month);
}

} // namespace kzp
