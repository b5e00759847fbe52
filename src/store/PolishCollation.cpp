#include "store/PolishCollation.h"

#include <unicode/ucol.h>

namespace store {

namespace {

// ICU's Polish collation at secondary strength: letters and their accents count, case does not;
// punctuation and spaces are ordinary characters, digits compare one by one. (These are the
// settings of a case-insensitive QCollator for Polish, which the order must stay equal to.)
const UCollator* polishCollator()
{
    static UCollator* const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("pl_PL", &status);
        ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        return c;
    }();
    return collator;
}

int sign(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

} // namespace

int comparePolish(const QString& a, const QString& b)
{
    return sign(ucol_strcoll(polishCollator(), reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())));
}

int comparePolishUtf8(const char* a, int lengthA, const char* b, int lengthB)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(polishCollator(), a, lengthA, b, lengthB, &status);
    if (U_FAILURE(status)) // text that is not UTF-8: compare it as Qt reads it
        return comparePolish(QString::fromUtf8(a, lengthA), QString::fromUtf8(b, lengthB));
    return sign(r);
}

} // namespace store
