#pragma once

#include <QList>

namespace kzp {

struct CheckedFund;

// The years whose journal (Dok<year>) the fund holds, in order.
QList<int> journalYears(const CheckedFund& fund);

// The accounting journal of every year of a fund: each document balances (debit = credit, to the
// grosz), each entry names an account of the chart, and a year's opening balance (the document
// with code 0) is what closing December of the year before computes from that year's journal now.
void checkJournal(const CheckedFund& fund);

} // namespace kzp
