/*
 * Compares control figures: amounts to the grosz after rounding their difference, and counts
 * exactly. A fund agrees only when every one of its figures does.
 */
#include "maintenance/logic/TakeoverResult.h"

#include "common/MoneyRounding.h"

namespace kzp {

bool ControlFigure::equal() const
{
    return amount ? roundMoney(paradox - ours, 2) == 0 : paradox == ours;
}

bool FundControlFigures::equal() const
{
    for (const ControlFigure& f : figures)
        if (!f.equal())
            return false;
    return true;
}

} // namespace kzp
