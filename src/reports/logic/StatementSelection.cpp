/*
 * Fills in a statement selection's month period and its filter caption.
 */
#include "reports/logic/StatementSelection.h"

#include "common/Calendar.h"

namespace kzp {

void StatementSelection::setMonth(int year, int month)
{
    periodStart = DateTriple::fromValues(year, month, 1);
    periodEnd = DateTriple::fromValues(year, month, daysInMonth(year, month));
}

QString StatementSelection::filterLine() const
{
    // People::All prints no filter line; the trailing return covers a value outside the enum.
    switch (people) {
    case People::All: return QString();
    case People::Member: return QStringLiteral("Wybrany pracownik");
    case People::Department: return QStringLiteral("Dział : ") + departmentText;
    }
    return QString();
}

} // namespace kzp
