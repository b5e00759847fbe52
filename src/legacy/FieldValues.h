#pragma once

#include "hr/CodePage.h"
#include "hr/ParadoxLayout.h"
#include "legacy/Source.h"

#include <QByteArray>

#include <optional>

namespace legacy {

// The meaning of a field of pxlib's type code (pxf...), as the tables' readers see it.
FieldType fieldType(int pxType);

// The field as the header describes it: name, type and, for a String, its width.
Field describe(const hr::ParadoxLayout::Field& f);

// A field's value from its bytes in a record (length f.length). Blank (all bytes zero) is
// std::monostate. A Date that is no calendar date comes back as an invalid QDate; a BLOb or a
// picture is not carried (blank). Memo fields are read by decodeMemo.
Value decodeValue(const char* bytes, const hr::ParadoxLayout::Field& f, const hr::CodePage& codePage);

// The text of a memo from the bytes of its body (in the table's code page); blank when empty.
Value decodeMemo(const QByteArray& body, const hr::CodePage& codePage);

// The bytes of a value for a field of that pxlib type and length, written into `at` (which holds
// zeros: blank). Text must already be in the code page and fit. A Date field also takes a whole
// number: the file's own count of days, which need not be a calendar date (test data of damaged
// books). False when the value does not suit the field (a text in a number field, a number out of
// range, an invalid QDate).
bool encodeValue(const Value& value, int pxType, int length, const QByteArray& text, char* at);

} // namespace legacy
