#pragma once

#include "store/TableRef.h"

namespace store {
class Database;
}

namespace kzp {

// The three totals at the foot of the worksheet: Kwota summed by Operacja over the month's
// deductions table ("10" entry fees, "20" contributions, "30" installments). One grouped query over
// the table's operation index, so the figure costs the same whatever the cursor shows.
struct DeductionTotals {
    double entryFees = 0;
    double contributions = 0;
    double installments = 0;

    double sum() const { return entryFees + contributions + installments; }

    // Zeros when the table does not exist.
    static DeductionTotals of(store::Database& db, const store::TableRef& table);
};

} // namespace kzp
