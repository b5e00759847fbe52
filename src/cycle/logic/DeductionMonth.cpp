/*
 * Works out the processing month's first and last days from the session and tells whether the
 * fund's closing date covers that month. Also formats amounts and reads single query answers for
 * the batch operations.
 */
#include "cycle/logic/DeductionMonth.h"

#include "common/MonthNames.h"
#include "common/MoneyRounding.h"
#include "data/Session.h"
#include "data/TDM.h"
#include "store/Database.h"

namespace kzp {

DeductionMonth DeductionMonth::of(const Session& session)
{
    DeductionMonth m;
    m.year = session.processingDate.year;
    m.month = session.processingDate.month;
    m.first = QDate(m.year, m.month, 1);
    // An invalid year or month leaves both days invalid, and isClosed then treats any closing date
    // as closing the month.
    m.last = m.first.isValid() ? QDate(m.year, m.month, m.first.daysInMonth()) : QDate();
    return m;
}

bool DeductionMonth::isClosed(TDM& dm, const DeductionMonth& month)
{
    const QDate closed = dm.TKasy.field("DataZamkniecia").asDate();
    return closed.isValid() && (!month.last.isValid() || closed >= month.last);
}

QString DeductionMonth::title() const
{
    return QString::number(year) + QStringLiteral(" . ") + monthName(month);
}

QString generalNumber(double amount)
{
    return QString::number(roundMoney(amount, 2), 'g', 15).replace('.', ',');
}

double sqlScalar(store::Database& db, const QString& sql)
{
    store::Statement q = db.prepare(sql);
    return q.step() ? q.real(0) : 0.0;
}

} // namespace kzp
