#pragma once

#include <QDate>
#include <QString>

namespace store {
class Database;
struct TableRef;
} // namespace store

namespace kzp {

class Session;
class TDM;

// The processing month the deductions work on, and what the monthly cycle asks of the open fund.
struct DeductionMonth {
    int year = 0;
    int month = 0;
    QDate first;
    QDate last;

    static DeductionMonth of(const Session& session);

    // Whether the fund's DataZamkniecia is on or after the month's last day.
    static bool isClosed(TDM& dm, const DeductionMonth& month);

    // "2003 . czerwiec": the month as the worksheet and its caption show it.
    QString title() const;
};

// An amount in the shortest general form of the summaries: rounded to the grosz, no thousands
// separator, a decimal comma ("1234,5", "0").
QString generalNumber(double amount);

// A single number an SQL query answers, for the batch operations.
double sqlScalar(store::Database& db, const QString& sql);

} // namespace kzp
