#pragma once

#include "FakeSource.h"

namespace kzp::test {

inline legacy::Value I(qint64 v) { return v; }
inline legacy::Value M(double v) { return v; }
inline legacy::Value T(const char* v) { return QString::fromUtf8(v); }
inline legacy::Value D(int y, int m, int d) { return QDate(y, m, d); }
inline legacy::Value B(bool v) { return v; }
inline const legacy::Value Blank{};

// A small working directory of the previous program: two users with plain-text passwords, one fund
// (Identyfikator 3, folder Kas3) with three members (one has left), two loans, contributions,
// repayments, a year's journal and a month's deductions. Its figures are worked out by hand:
// member 11 pays 10: 50.00, 20: 30.00, 20: 30.00, 40: 100.00, 50: 40.00 (Wpisowe 50.00, Wklad
// 120.00); loan 501 of 1000.00 at 5 % has repayments 384.00 and 333.00 (Saldo 333.00); loan 502 is
// a supplementary loan of 600.00 with an old balance of 400.00 at 5 % (Saldo 1050.00); account 131
// has an opening balance of 500.00 debit and a March turnover of 700.00 credit (closing balance
// 200.00 credit).
FakeSource legacyBooks();

} // namespace kzp::test
