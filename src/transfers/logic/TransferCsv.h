#pragma once

#include "transfers/logic/Payout.h"

#include <QByteArray>
#include <QList>

namespace kzp {

// The payouts of a transfer file as a CSV for a spreadsheet or a bank that takes one: a heading
// line, then one line a transfer - name, account (26 digits), amount with a decimal comma, title,
// date of the payout - separated by semicolons, each text in quotes; code page 1250, CR LF.
QByteArray transferCsv(const QList<Payout>& payouts);

} // namespace kzp
