#pragma once

#include <QString>

namespace kzp {

struct CheckedFund;

// The member ledger of a fund: every loan's balance as the program computes it (its total less
// the indexed sum of its repayments) against its total less a sum made independently, by one pass
// over the repayment rows themselves; repayments of loans the fund
// does not have; loans and contributions of members the fund does not have.
void checkLedger(const CheckedFund& fund);

// "1 234,56" without grouping: "1234,56".
QString checkAmount(double amount);

} // namespace kzp
