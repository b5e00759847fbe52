#pragma once

#include <QDate>
#include <QString>

namespace store { class Database; }

namespace kzp::demo {

// What the member statements have to show in the first demo fund's last month: a loan taken over
// into a supplementary loan (its transfer repayment, the old balance carried), and a member who
// took his contributions back and left the fund in the middle of the month.
void addStatementExamples(store::Database& db, const QString& workDir, const QDate& today);

} // namespace kzp::demo
