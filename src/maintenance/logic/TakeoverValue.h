#pragma once

#include "legacy/Source.h"
#include "store/FieldDef.h"

#include <QVariant>

namespace kzp {

// One value of the previous program's table as our field of that name stores it: whole numbers
// within their type's range, amounts (Money) through the money rounding, dates as dates, texts cut
// to the field's width, flags as 0/1. A blank stays blank. Answers the reason in Polish when the
// value cannot be our field's (a date that is not a date, an amount that is not a number), and
// then `out` is left alone.
QString takeoverValue(const legacy::Value& value, const store::FieldDef& field, QVariant& out);

} // namespace kzp
