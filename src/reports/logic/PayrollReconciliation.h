#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <memory>

namespace report { class Report; }

namespace kzp {

class Session;
class TDM;

// What the fund asked the payroll to withhold in a month against what the payroll withheld, per
// member: the installments exported (the month's deductions marked "P"), the installments,
// contributions and entry fees imported (the ledger's "P" rows of the month), and the employees of
// the payroll's files that the fund does not know.
struct ReconciliationLine {
    enum Mark { None, NotWithheld, Less, More, WithoutExport, UnknownEmployee };

    QString name;
    qint64 employee = 0;
    double exported = 0;
    double installment = 0;
    double contribution = 0;
    double entryFee = 0;
    Mark mark = None;

    static QString markText(Mark mark);
};

struct Reconciliation {
    int year = 0;
    int month = 0;
    QVector<ReconciliationLine> lines; // by name; unknown employees last, by number
    double exported = 0;
    double installments = 0;
    double contributions = 0;
    double entryFees = 0;
    double unknownEmployees = 0; // what the totals hold for employees unknown to the fund, not booked
    int differences = 0;
};

// The open fund's reconciliation of the month. The payroll's files of the month (its LIS files,
// else its KART file) are read again for the employee numbers the fund does not know; a file that
// cannot be read leaves that part out.
Reconciliation reconcilePayroll(TDM& dm, const Session& session, int year, int month);

// "Uzgodnienie potrąceń z płacami" of a reconciliation.
std::unique_ptr<report::Report> makePayrollReconciliation(TDM& dm, const Session& session,
                                                          std::shared_ptr<const Reconciliation> data);

} // namespace kzp
