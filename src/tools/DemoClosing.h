#pragma once

#include <QDate>

namespace store {
class Database;
}

namespace kzp::demo {

// The year's history of the demo journal, for the balances window, the statements and the year
// closing: every fund's journal of the last month's year opens with an opening balance on
// 1 January and holds a few notes of the two months before the last one.
void addDemoClosing(store::Database& db, const QDate& today);

} // namespace kzp::demo
