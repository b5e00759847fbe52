/*
 * Prepares the payroll's side of last month for each fund that works with payroll. It reads from
 * last month's ledger the installment rows marked P, that is, what the export handed over, and
 * appends them to the payroll folder's BAZA.DBF. It then closes the payroll month through
 * payroll::closePayrollMonth, giving it deviations taken from the first three exported rows.
 * Finally it sets the fund's import month two months back. The ledger table and BAZA.DBF that
 * addDemoDeductions writes must already exist.
 */
#include "tools/DemoImport.h"

#include "data/FundTables.h"
#include "data/TDM.h"
#include "data/TableNames.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Tables.h"
#include "tools/PayrollStandIn.h"
#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDir>

namespace kzp::demo {

void addDemoImport(store::Database& db, TDM& dm, const QDate& today)
{
    // Only year and month of these two dates are used.
    const QDate lastMonth = today.addMonths(-1);
    const QDate before = today.addMonths(-2);
    store::Cursor& funds = dm.TKasy;
    funds.refresh();
    for (funds.first(); !funds.eof(); funds.next()) {
        if (!funds.field("CzyPlace").asBool())
            continue;
        const QString folder = fundFolderPath(db.workDir(), funds.field("Identyfikator").asInt());
        const QString payrollFolder = QDir(db.workDir()).absoluteFilePath(funds.field("SciezkaPlac").asString());
        const QString code = funds.field("KodRata").asString().trimmed();

        // What the export handed to the payroll last month.
        QList<std::tuple<qint64, QDate, double>> exported;
        const QString potr = store::Tables(db).qualified({folder, potrTableName(lastMonth.year(), lastMonth.month())});
        // Rows come back in rowid order, which is the insertion order: by surname, as the ledger
        // was filled. That order decides which members get the deviations below.
        store::Statement q = db.prepare(QStringLiteral("SELECT \"NrPracownika\", \"DataOperacji\", \"Kwota\" FROM %1 "
                                                       "WHERE \"Operacja\" = '30' AND \"Status\" = 'P' ORDER BY rowid")
                                            .arg(potr));
        while (q.step())
            exported.append({q.int64(0), QDate::fromString(q.text(1), Qt::ISODate), q.real(2)});
        {
            // The inner scope closes BAZA.DBF before the payroll month is closed over the same
            // folder.
            xbase::Table baza(xbase::findFile(payrollFolder, QStringLiteral("BAZA.DBF")), {true, true});
            for (const auto& [number, date, amount] : exported) {
                const qint64 r = baza.appendRow();
                baza.setInteger(r, "B_NRP", number);
                baza.setText(r, "B_KS", QStringLiteral("P"));
                baza.setText(r, "B_NRS", code);
                baza.setDate(r, "B_DATWO", date);
                baza.setDate(r, "B_DATWD", date);
                baza.setNumber(r, "B_WAR", amount);
            }
            baza.close();
        }

        payroll::StandInMonth month;
        month.folder = payrollFolder;
        month.year = lastMonth.year();
        month.month = lastMonth.month();
        month.codeEntryFee = funds.field("KodWpisowe").asString().trimmed();
        month.codeContribution = funds.field("KodSkladka").asString().trimmed();
        month.codeInstallment = code;
        month.contribution = funds.field("KwotaSkladka").asFloat();
        // Deviations go by position. The first exported member's installment is withheld as 0. The
        // second is cut to half, so 150.00 becomes 75.00. The third has an entry fee of
        // KwotaWpisowe withheld. With fewer exported rows, fewer deviations are made.
        if (exported.size() > 0)
            month.installmentCuts.insert(std::get<0>(exported[0]), 0.0);
        if (exported.size() > 1)
            month.installmentCuts.insert(std::get<0>(exported[1]), std::get<2>(exported[1]) / 2);
        if (exported.size() > 2)
            month.entryFees.insert(std::get<0>(exported[2]), funds.field("KwotaWpisowe").asFloat());
        // Employee number 9001 is passed to the payroll as a stranger.
        month.strangers << 9001;
        payroll::closePayrollMonth(month);

        // The import month is set two months back, so last month is the one waiting to be
        // imported.
        funds.edit();
        funds.setValue("RokImportu", before.year());
        funds.setValue("McImportu", before.month());
        funds.post();
    }
}

} // namespace kzp::demo
