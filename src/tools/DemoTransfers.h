#pragma once

#include <QDate>
#include <QString>

namespace store {
class Database;
}

namespace kzp::demo {

// Bank accounts and the month's payouts by transfer: both funds get their own account and most
// members one (every fourth has none and is paid in cash), all of them valid numbers worked out
// from their check digits. In the payroll fund this month brings new loans (one to a member
// without an account), a supplementary loan that takes over a member's unpaid loan, and a refund
// of contributions by transfer, so the window "Przelewy" has rows at once.
void addDemoTransfers(store::Database& db, const QString& workDir, const QDate& today);

// The 26 digits of a Polish account with this sort code (8 digits) and account part (16 digits):
// the check digits worked out for them.
QString demoAccount(const QString& sortCode, const QString& rest);

} // namespace kzp::demo
