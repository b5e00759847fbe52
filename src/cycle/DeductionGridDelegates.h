#pragma once

namespace widgets {
class CursorGrid;
}

namespace kzp {

struct RuleContext;

// How the worksheet grid's cells are edited: the amount is typed, the operation is chosen from the
// list of deduction operations (installment, contribution, entry fee), every other column is shown
// only. Installed after the grid is bound to the month's table.
void installDeductionDelegates(widgets::CursorGrid& grid, RuleContext& ctx);

} // namespace kzp
