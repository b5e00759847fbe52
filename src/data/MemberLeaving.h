#pragma once

#include <QString>

namespace kzp::leaving {

// Whether a member has left the fund, as SQL over the members table: a member has left when his
// DataWypisuZKasy holds a date. A text that is no date counts as no date, as the members' filter
// reads it. `column` is the field as the query names it ("m.\"DataWypisuZKasy\"").
QString notLeftSql(const QString& column = QStringLiteral("\"DataWypisuZKasy\""));

// The member was still in the fund on the day the query binds at `parameter` ("?1"): he has not
// left, or left on that day or later.
QString memberOnSql(const QString& parameter, const QString& column = QStringLiteral("\"DataWypisuZKasy\""));

} // namespace kzp::leaving
