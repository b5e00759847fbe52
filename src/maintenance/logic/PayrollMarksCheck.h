#pragma once

#include <QString>

namespace kzp {

struct CheckedFund;

// The installments of a payroll fund's deductions tables marked "P" (handed to payroll) against
// the payroll folder's BAZA.DBF: each must be there, for the employee, the month of its table and
// under the fund's installment code, as the export writes it. Answers why the file could not be
// read (and nothing was checked), or the empty text when it was. A fund without payroll has
// nothing to check.
QString checkPayrollMarks(const CheckedFund& fund);

} // namespace kzp
