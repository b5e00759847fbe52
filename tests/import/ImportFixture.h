#pragma once

#include "DeductionsFixture.h"

#include "cycle/logic/PayrollImport.h"
#include "tools/PayrollStandIn.h"

#include <QDir>
#include <QFile>

namespace kzp::test {

// A row of a LIS file as the tests write it.
struct ListRow {
    QString period;
    QString wsk;
    QString code;
    QString employee;
    QString amount;
    QString list = QStringLiteral("7");
};

// A LIS file written field by field as text, so that any value can be put in any column.
void writeList(const QString& path, const QList<ListRow>& rows, char amountType = 'C');

// A fund that works with payroll (codes 610 entry fee, 611 contribution, 613 installment) for the
// processing month June 2003, its payroll folder with BAZA.DBF, and the payroll stand-in to
// close the payroll's month.
class PayrollImportTest : public Deductions {
protected:
    void SetUp() override;

    QString payrollFolder() const { return QDir(workDir()).filePath(QStringLiteral("place")); }
    QString payrollFile(const QString& name) const { return QDir(payrollFolder()).filePath(name); }

    // An installment the fund exported: a row of BAZA.DBF as the export writes it.
    void exportInstallment(qint64 employee, double amount, const QDate& date = QDate(2003, 6, 30));
    // The stand-in's month June 2003 with the fund's codes, a contribution of 30 and one list.
    payroll::StandInMonth june() const;
    payroll::StandInResult closeMonth(const payroll::StandInMonth& month);
    PayrollImport::Result runImport(PayrollImport::Source source, int year = 2003, int month = 6);

    // Ledger rows dated in June 2003: member or loan, operation, amount, status, document.
    QList<QVariantList> contributionsOfJune(const QString& status = QStringLiteral("P"));
    QList<QVariantList> repaymentsOfJune(const QString& status = QStringLiteral("P"));
    QString texts() { return dialogs().texts().join(QStringLiteral(" | ")); }
};

} // namespace kzp::test
