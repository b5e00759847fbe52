/*
 * Builds SQL conditions on a member's leaving column by pasting the given column and parameter
 * text into date() calls.
 */
#include "data/MemberLeaving.h"

namespace kzp::leaving {

QString notLeftSql(const QString& column)
{
    return QStringLiteral("date(%1) IS NULL").arg(column);
}

QString memberOnSql(const QString& parameter, const QString& column)
{
    return QStringLiteral("(date(%1) IS NULL OR date(%1) >= date(%2))").arg(column, parameter);
}

} // namespace kzp::leaving
