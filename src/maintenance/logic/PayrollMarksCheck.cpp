/*
 * Compares the installments marked as handed to payroll in each deductions table with the
 * installments found in the payroll folder's BAZA.DBF. A finding is added for each marked row the
 * file does not account for. The file is located, tested for being a plain file and read once into
 * ExportedInstallments. Then every table named POTR followed by a year and a month is scanned for
 * rows with status P and operation 30.
 */
#include "maintenance/logic/PayrollMarksCheck.h"

#include "cycle/logic/ExportedInstallments.h"
#include "cycle/logic/PayrollExport.h"
#include "cycle/logic/PayrollImportFiles.h"
#include "maintenance/logic/CheckedFund.h"
#include "maintenance/logic/LedgerCheck.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "xbase/Error.h"
#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace kzp {

QString checkPayrollMarks(const CheckedFund& fund)
{
    if (!fund.payroll)
        return QString();
    const QString path = PayrollExport::payrollFileOf(fund.workDir, fund.payrollFolder, QStringLiteral("BAZA.DBF"));
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return QStringLiteral("brak pliku %1").arg(shown);
    // A file reached through a link leading out of the folder, or one that is not a plain file, is
    // refused before it is opened.
    if (!xbase::linkOutOfFolder(path).isEmpty() || !payrollFiles::isPlainFile(path))
        return payrollFiles::notPlainFileText(path);
    ExportedInstallments inFile;
    try {
        const xbase::Table table(path);
        inFile = ExportedInstallments::read(table, fund.installmentCode);
    } catch (const xbase::Error& e) {
        return e.message();
    }

    // Names such as POTR20035 or POTR200312 give year 2003 with month 5 or 12, in any letter case.
    static const QRegularExpression name(QStringLiteral("^POTR(\\d{4})(\\d{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& t : store::Tables(fund.db).names(fund.folder)) {
        const QRegularExpressionMatch m = name.match(t);
        if (!m.hasMatch())
            continue;
        const int year = m.captured(1).toInt(), month = m.captured(2).toInt();
        store::Statement q = fund.db.prepare(
            QStringLiteral("SELECT \"Identyfikator\", coalesce(\"NrPracownika\", 0), \"Nazwisko\", \"Kwota\" FROM %1 "
                           "WHERE \"Status\" = 'P' AND \"Operacja\" = '30' ORDER BY \"Identyfikator\"")
                .arg(fund.qualified(t)));
        QHash<qint64, int> used; // installments of the file already matched, per employee
        while (q.step()) {
            const qint64 number = q.int64(1);
            // Each employee's rows are counted in identifier order, and only those beyond the
            // file's count for that employee and month are reported. Example: the file holds 2
            // installments and the table 3 marked rows, so the row with the highest identifier
            // gets a finding.
            if (++used[number] <= inFile.count(number, year, month))
                continue;
            fund.add(CheckFinding::Rule::PayrollMark, t, q.int64(0),
                     QStringLiteral("Rata %1 zł (%2, nr prac. %3) jest oznaczona jako przekazana do płac („P”), "
                                    "a pliku %4 nie ma jej za ten miesiąc.")
                         .arg(checkAmount(q.real(3)), q.text(2).trimmed())
                         .arg(number)
                         .arg(QStringLiteral("BAZA.DBF")));
        }
    }
    return QString();
}

} // namespace kzp
