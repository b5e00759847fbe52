#pragma once

#include "FundSize.h"

#include <QString>

namespace store { class Database; }

namespace bench {

// Makes a working directory with the shared tables and one fund (Identyfikator 1, folder Kas1)
// filled with members, contributions, loans and repayments, written in one transaction with plain
// inserts. Deterministic: the same size gives the same data. Answers the fund folder.
QString makeSyntheticFund(store::Database& db, const QString& workDir, const FundSize& size = fundSize());

} // namespace bench
