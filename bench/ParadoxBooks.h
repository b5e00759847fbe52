#pragma once

#include "FundSize.h"

#include <QString>

namespace bench {

// Writes, into the empty or missing folder paradoxDir, the synthetic fund of that size as the
// previous program kept its books: a Paradox working directory with the shared tables, the fund's
// folder Kas1 with its members, contributions, loans and repayments, and a journal for every year of
// its history (size.documents documents a year of ten balanced entries each, over six accounts).
// Deterministic, like the synthetic fund. Throws std::runtime_error on failure.
void makeParadoxBooks(const QString& paradoxDir, const FundSize& size = fundSize());

} // namespace bench
