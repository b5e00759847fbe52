/*
 * Sets up a fund that works with payroll and a "place" folder under the working directory, then
 * gives export tests helpers around that folder's DBF table. The helpers can create the table with
 * one row of the payroll's own (B_NRP 999), read a file's raw bytes, write dummy index files, list
 * B_NRP values in file order and run one export through the fixture's context. SetUp builds the
 * fund and folder before any helper touches them.
 */
#pragma once

#include "DeductionsFixture.h"

#include "cycle/logic/PayrollExport.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>

namespace kzp::test {

// Column layout of the payroll table: name, dBase type letter, width and, for B_WAR, decimals.
// Index 5 is B_WAR, which some tests remove or narrow.
inline const QList<xbase::FieldSpec> PayrollColumns{{"B_NRP", 'N', 6},   {"B_KS", 'C', 1},    {"B_NRS", 'C', 5},
                                                    {"B_DATWO", 'D', 8}, {"B_DATWD", 'D', 8}, {"B_WAR", 'N', 10, 2},
                                                    {"B_NAZW", 'C', 30}, {"B_LISTA", 'N', 4}};

// A payroll fund whose payroll folder is "place" below the working directory.
class Export : public Deductions {
public:
    void SetUp() override
    {
        Deductions::SetUp();
        makePayrollFund();
    }
    void makePayrollFund()
    {
        FundSetup setup;
        setup.payroll = true;
        makeFund(setup);
        QDir(workDir()).mkpath("place");
    }

    QString payroll(const QString& name = QStringLiteral("BAZA.DBF")) const
    {
        return QDir(workDir()).filePath("place/" + name);
    }
    // A payroll table already holding one row of the payroll's own.
    void makePayrollTable(const QList<xbase::FieldSpec>& columns = PayrollColumns,
                          const QString& name = QStringLiteral("BAZA.DBF"))
    {
        xbase::Table::create(payroll(name), columns);
        xbase::Table t(payroll(name), {true, true});
        const qint64 row = t.appendRow();
        t.setInteger(row, "B_NRP", 999);
        t.setText(row, "B_KS", "S");
        t.close();
    }
    QByteArray bytes(const QString& file) const
    {
        QFile f(file);
        // A missing or unreadable file gives an empty array, so before/after byte comparisons
        // still work when no table exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void touch(const QString& file) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is irrelevant; tests only check whether the file still exists afterwards.
        f.write("ntx");
    }
    // B_NRP of every row of the payroll table, in the file's order.
    QList<qint64> payrollNumbers() const
    {
        xbase::Table t(payroll());
        QList<qint64> numbers;
        for (qint64 row = 0; row < t.recordCount(); ++row)
            numbers << t.integer(row, "B_NRP");
        return numbers;
    }

    PayrollExport::Result exportInstallments() { return PayrollExport(ctx()).run(); }
};

} // namespace kzp::test
