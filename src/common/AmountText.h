#pragma once

#include <QString>

namespace kzp {

// An amount for the accounting balances and statements: "...  " for zero, otherwise the
// pattern "### ### ##0.00" -- digits in groups of three, two decimals, no leading blanks
// ("1 234,50", "-12 345 678,00"). The amount keeps its full double precision, so grosze stay right
// at any size a fund holds. Halves of a grosz round away from zero.
QString amountText(double amount);

} // namespace kzp
