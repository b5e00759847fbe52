#pragma once

#include "accounting/logic/AccountStatementSelection.h"

#include <memory>

namespace report {
class Report;
}

namespace kzp {

class Dialogs;
class Session;
class TDM;

// The account statements of the open fund's year, one line per account of the chart in symbol
// order, each line the account's turnover figures for the period:
//  - F1 (landscape), "Zestawienie obrotów i sald na koniec m-ca": the opening balance of the year,
//    the balance at the start of the month, the month's turnover, the turnover since 1 January
//    and the balance at the end of the month;
//  - F3 (portrait), "Zestawienie obrotów od początku roku": the opening balance of the year, the
//    turnover from 1 January to the end of the month and the closing balance, with the entries
//    closed by a subtotal per month.
// In the mode by documents the period's entries of each account follow its line; the synthetic
// mode prints one subtotal per group of accounts sharing their first three symbol characters.
// With a chosen account only the accounts whose symbol begins with its text take part.
enum class AccountStatement { F1, F3 };

std::unique_ptr<report::Report> makeAccountStatement(AccountStatement which, TDM& dm, Dialogs& dialogs,
                                                     const Session& session, const AccountStatementSelection& selection);

} // namespace kzp
