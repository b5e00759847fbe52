/*
 * Formats a DateTriple as text and reads typed text back as a QDate. dateText builds a digit form
 * ("dd-mm-yyyy" or "yyyy-mm-dd") or a form with the month name, depending on the order and option
 * flags. parseDateText hands the reading to the Date field type of the store, so typed dates
 * follow one set of rules everywhere.
 */
#include "common/DateTexts.h"

#include "store/Field.h"
#include "store/StoreError.h"

#include "common/MonthNames.h"

#include <QRegularExpression>

namespace kzp {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

} // namespace

// Example: 5 March 2024, DayFirst, no options gives "05-03-2024"; with FullStop it gives
// "05-03-2024.". An invalid triple gives an underscore pattern in the same order, and that pattern
// still receives the " rok"/" roku" and full-stop suffixes when those flags are set.
QString dateText(const DateTriple& date, DateOrder order, DateTextOptions options)
{
    const bool inWords = options.testFlag(DateTextOption::InWords);
    const bool genitive = options.testFlag(DateTextOption::Genitive);
    const bool dayFirst = order == DateOrder::DayFirst;

    QString text;
    if (!date.isValid()) {
        text = dayFirst ? QStringLiteral("__-__ - ____") : QStringLiteral("____-__ - __");
    } else if (inWords) {
        const QString month = monthName(date.month, genitive ? MonthForm::Genitive : MonthForm::Nominative);
        text = dayFirst ? twoDigits(date.day) + u' ' + month + u' ' + fourDigits(date.year)
                        : fourDigits(date.year) + u' ' + month + u' ' + twoDigits(date.day);
    } else {
        text = dayFirst ? twoDigits(date.day) + u'-' + twoDigits(date.month) + u'-' + fourDigits(date.year)
                        : fourDigits(date.year) + u'-' + twoDigits(date.month) + u'-' + twoDigits(date.day);
    }

    // The year word follows the case of the month: genitive gives " roku", nominative gives "
    // rok".
    if (inWords)
        text += genitive ? QStringLiteral(" roku") : QStringLiteral(" rok");
    if (options.testFlag(DateTextOption::FullStop))
        text += u'.';
    return text;
}

// Text the field rules reject (RuleError) gives a null QDate instead of an exception;
// isValidDateText builds on this.
QDate parseDateText(const QString& text)
{
    // One reading of typed dates for the whole program: the fields' own.
    try {
        return store::Field::parseText(store::FieldType::Date, text).toDate();
    } catch (const store::RuleError&) {
        return {};
    }
}

bool isValidDateText(const QString& text)
{
    return parseDateText(text).isValid();
}

} // namespace kzp
