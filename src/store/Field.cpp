/*
 * Field is a cheap handle, a cursor pointer plus a field index, onto a value held by a Cursor.
 * Reads ask the cursor for the field's definition and raw value. Writes go through the field's
 * hooks and the too-long check, then normalize to the field's type, then the money and float
 * checks, and only then reach the cursor. Text in and out follows Polish conventions: a decimal
 * comma, blanks between digit groups, "zł", "Tak"/"Nie". The cursor's hooks can replace the text
 * conversions.
 */
#include "store/Field.h"

#include "store/Cursor.h"
#include "store/StoreError.h"

#include <QRegularExpression>
#include <cmath>

namespace store {

namespace {

// 1234.5 -> "1 234,50": blanks between groups of three digits, a decimal comma.
QString groupedAmount(double value)
{
    // Two fixed decimals of the absolute value, so 1234.5 gives "1234.50" and the sign is added
    // back at the end.
    QString digits = QString::number(std::fabs(value), 'f', 2);
    const int dot = int(digits.indexOf('.'));
    QString whole = digits.left(dot);
    // Blanks go in from the right, every three digits: for "1234", i starts at 1, giving "1 234".
    // A whole part of three or fewer digits gets no blank.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, ' ');
    // A value such as -0.001 rounds to "0.00" and is shown without a minus sign.
    const bool negative = value < 0 && digits != "0.00";
    return (negative ? "-" : "") + whole + ',' + digits.mid(dot + 1);
}

} // namespace

const QString& Field::name() const { return m_cursor->fieldInfo(m_index).name; }
FieldType Field::type() const { return m_cursor->fieldInfo(m_index).type; }
FieldKind Field::kind() const { return m_cursor->fieldInfo(m_index).kind; }
int Field::size() const { return m_cursor->fieldInfo(m_index).size; }

QVariant Field::value() const { return m_cursor->rawValue(m_index); }
bool Field::isNull() const { return m_cursor->rawValue(m_index).isNull(); }

QString Field::asString() const
{
    const QVariant& v = m_cursor->rawValue(m_index);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

int Field::asInt() const { return int(m_cursor->rawValue(m_index).toLongLong()); }
qint64 Field::asInt64() const { return m_cursor->rawValue(m_index).toLongLong(); }
double Field::asFloat() const { return m_cursor->rawValue(m_index).toDouble(); }
QDate Field::asDate() const { return m_cursor->rawValue(m_index).toDate(); }
bool Field::asBool() const { return m_cursor->rawValue(m_index).toBool(); }

void Field::setValue(const QVariant& value)
{
    const FieldHooks* hooks = m_cursor->m_fieldHooks.value(m_index);
    // This runs before normalize because normalize would silently cut an over-long text to the
    // width. Null values and fields of width 0 are never refused here.
    if (hooks && !hooks->tooLongMessage.isEmpty() && isTextType(type()) && size() > 0 && !value.isNull()
        && value.toString().size() > size())
        throw RuleError(hooks->tooLongMessage.arg(size()));
    const QVariant v = normalize(type(), size(), value);
    // Only data fields get the amount and finiteness checks, and only for non-null values.
    // Calculated fields skip them.
    if (kind() == FieldKind::Data && !v.isNull()) {
        if (type() == FieldType::Money)
            checkAmount(v.toDouble());
        else if (type() == FieldType::Float && !std::isfinite(v.toDouble()))
            throw RuleError(QStringLiteral("Wartość nie jest poprawną liczbą !!!"));
    }
    m_cursor->setRawValue(m_index, v, true);
}

void Field::checkAmount(double amount)
{
    if (!std::isfinite(amount))
        throw RuleError(QStringLiteral("Kwota nie jest poprawną liczbą !!!"));
    // Amounts of 1e15 and above are written in short 'g' form (e.g. 1e20 as "1e+20") instead of a
    // long grouped digit string.
    if (std::fabs(amount) > MaxAmount)
        throw RuleError(QStringLiteral("Kwota %1 zł przekracza dopuszczalne 999 999 999,99 zł !!!")
                            .arg(std::fabs(amount) < 1e15 ? groupedAmount(amount) : QString::number(amount, 'g', 6)));
}

QString Field::displayText() const
{
    const FieldHooks* hooks = m_cursor->m_fieldHooks.value(m_index);
    if (hooks && hooks->onGetText)
        return hooks->onGetText(*this, true);
    return defaultText(type(), value(), true);
}

QString Field::text() const
{
    const FieldHooks* hooks = m_cursor->m_fieldHooks.value(m_index);
    if (hooks && hooks->onGetText)
        return hooks->onGetText(*this, false);
    return defaultText(type(), value(), false);
}

void Field::setText(const QString& text)
{
    const FieldHooks* hooks = m_cursor->m_fieldHooks.value(m_index);
    if (hooks && hooks->onSetText) {
        // The hook gets a copy of this handle. It refers to the same cursor and index, so a value
        // it sets lands in the same field.
        Field self = *this;
        hooks->onSetText(self, text);
        return;
    }
    setValue(parseText(type(), text));
}

QString Field::defaultText(FieldType type, const QVariant& value, bool display)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case FieldType::Money:
        // Shown money is grouped with "zł" ("1 234,50 zł"). Edited money is plain with a comma
        // ("1234,50"), which parseText reads back.
        return display ? groupedAmount(value.toDouble()) + " zł"
                       : QString::number(value.toDouble(), 'f', 2).replace('.', ',');
    case FieldType::Float:
        // Up to 15 significant digits, so 0,1 shows as "0,1" rather than a long binary expansion.
        return QString::number(value.toDouble(), 'g', 15).replace('.', ',');
    case FieldType::Date:
        return value.toDate().toString("yyyy-MM-dd");
    case FieldType::Boolean:
        return value.toBool() ? "Tak" : "Nie";
    default:
        return value.toString();
    }
}

QVariant Field::parseText(FieldType type, const QString& input)
{
    // Surrounding blanks are ignored, and blank input means null for every type.
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = true;
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Smallint: {
        const qint64 v = text.toLongLong(&ok);
        // The value must fit the smallint range for Smallint and the 32-bit int range for all
        // three integer types. For example, "40000" is refused for a Smallint and accepted for an
        // Integer.
        if (!ok || (type == FieldType::Smallint && (v < -32768 || v > 32767)) || v < INT32_MIN || v > INT32_MAX)
            throw RuleError(QString("„%1” nie jest poprawną liczbą całkowitą.").arg(text));
        return QVariant(int(v));
    }
    case FieldType::Money: {
        QString t = text;
        // The currency sign, blanks and non-breaking spaces are dropped and the comma becomes a
        // dot. So "1 234,50 zł" is read as "1234.50".
        t.remove(QStringLiteral("zł")).remove(' ').remove(QChar(0xA0)).replace(',', '.');
        // Plain decimal notation only: "1e308" is no amount a clerk types.
        static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]*)(?:\\.([0-9]*))?$"));
        const QRegularExpressionMatch match = pattern.match(t);
        // A sign or a lone dot with no digits on either side is refused, while "5." and ",5" pass.
        if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
            throw RuleError(QString("„%1” nie jest poprawną liczbą.").arg(text));
        QString decimals = match.captured(2);
        // Trailing zeros do not count as places: "1,500" passes as 1.5, while "1,505" is refused.
        while (decimals.endsWith('0'))
            decimals.chop(1);
        if (decimals.size() > 2)
            throw RuleError(QString("Kwota „%1” ma więcej niż dwa miejsca po przecinku !!!").arg(text));
        const double v = t.toDouble(&ok);
        if (!ok)
            throw RuleError(QString("„%1” nie jest poprawną liczbą.").arg(text));
        checkAmount(v);
        return QVariant(v);
    }
    case FieldType::Float: {
        QString t = text;
        t.remove(QStringLiteral("zł")).remove(' ').remove(QChar(0xA0)).replace(',', '.');
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            throw RuleError(QString("„%1” nie jest poprawną liczbą.").arg(text));
        return QVariant(v);
    }
    case FieldType::Date: {
        // Year-month-day as the date editor takes it: month and day with or without a leading zero.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
        const QRegularExpressionMatch match = pattern.match(text);
        const QDate d = match.hasMatch()
                            ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
                            : QDate();
        // QDate refuses impossible days such as 2023-02-30, and the year check refuses year 0000.
        if (!d.isValid() || d.year() < 1)
            throw RuleError(QString("„%1” nie jest poprawną datą.").arg(text));
        return QVariant(d);
    }
    case FieldType::Boolean: {
        // Case is ignored, so "TAK", "T" and "True" all give true.
        const QString t = text.toLower();
        if (t == "tak" || t == "t" || t == "true" || t == "1")
            return QVariant(true);
        if (t == "nie" || t == "n" || t == "false" || t == "0")
            return QVariant(false);
        throw RuleError(QString("„%1” nie jest wartością logiczną.").arg(text));
    }
    default:
        // Text types get the input untrimmed. Trimming served only to detect blank input.
        return QVariant(input);
    }
}

QVariant Field::normalize(FieldType type, int size, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Smallint:
        // Text given to a numeric field is parsed like typed text, so it can throw RuleError.
        // Other values are converted without a check.
        if (value.typeId() == QMetaType::QString)
            return parseText(type, value.toString());
        return QVariant(int(value.toLongLong()));
    case FieldType::Money:
    case FieldType::Float:
        if (value.typeId() == QMetaType::QString)
            return parseText(type, value.toString());
        return QVariant(value.toDouble());
    case FieldType::Date: {
        // An invalid QDate becomes null.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(value.toDateTime().date());
        // Any other value is read as an ISO date text. Unreadable text becomes null rather than an
        // error.
        const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        return QVariant(value.toBool());
    case FieldType::String: {
        QString s = value.toString();
        // Cut to the field's width: with width 5, "abcdefg" becomes "abcde". A width of 0 means no
        // cut.
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return QVariant(s);
    }
    case FieldType::Memo:
        return QVariant(value.toString());
    }
    // Types not listed above are returned unchanged.
    return value;
}

} // namespace store
