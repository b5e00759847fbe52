/*
 * Converts one value read from the previous program's table into the QVariant stored in our field,
 * with the converter chosen by the field's type. Each converter sets out and answers an empty
 * string on success. When the value cannot be carried over, it answers a Polish reason naming the
 * field. A missing value becomes a null, and so does blank text for numbers, dates and flags.
 * Integers, doubles, booleans and text are converted across these forms where the field's type
 * allows.
 */
#include "maintenance/logic/TakeoverValue.h"

#include "common/MoneyRounding.h"

#include <cmath>

namespace kzp {

namespace {

using store::FieldType;

QString notANumber(const store::FieldDef& field)
{
    return QStringLiteral("pole %1: kwota nie jest liczbą").arg(field.name);
}

QString notAWholeNumber(const store::FieldDef& field)
{
    return QStringLiteral("pole %1: wartość nie jest liczbą całkowitą").arg(field.name);
}

QString notADate(const store::FieldDef& field)
{
    return QStringLiteral("pole %1: wartość nie jest datą").arg(field.name);
}

// A number written as text: the whole text must be the number (a decimal comma is taken too).
bool parseNumber(const QString& text, double& out)
{
    // Spaces around the number are dropped and a comma becomes a point, so " 12,50 " reads as
    // 12.5. The whole text must be the number, so "12 zł" and "1.234,56" both fail.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

QString wholeNumber(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    double d = 0;
    if (const auto* i = std::get_if<qint64>(&value))
        d = double(*i);
    else if (const auto* r = std::get_if<double>(&value))
        d = *r;
    else if (const auto* b = std::get_if<bool>(&value))
        d = *b ? 1 : 0;
    else if (const auto* s = std::get_if<QString>(&value)) {
        if (s->trimmed().isEmpty()) {
            out = QVariant();
            return QString();
        }
        if (!parseNumber(*s, d))
            return notAWholeNumber(field);
    } else
        return notAWholeNumber(field);
    // A Smallint takes -32768 to 32767 and the other whole types -2147483648 to 2147483647. A
    // fraction such as 2.5, or 40000 in a Smallint, is refused, not truncated.
    const double limit = field.type == FieldType::Smallint ? 32767.0 : 2147483647.0;
    if (!std::isfinite(d) || d != std::floor(d) || d > limit || d < -limit - 1)
        return notAWholeNumber(field);
    out = qint64(d);
    return QString();
}

QString amount(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    double d = 0;
    if (const auto* r = std::get_if<double>(&value))
        d = *r;
    else if (const auto* i = std::get_if<qint64>(&value))
        d = double(*i);
    else if (const auto* s = std::get_if<QString>(&value)) {
        if (s->trimmed().isEmpty()) {
            out = QVariant();
            return QString();
        }
        if (!parseNumber(*s, d))
            return notANumber(field);
    } else
        return notANumber(field);
    if (!std::isfinite(d))
        return notANumber(field);
    // Money is rounded to the grosz through roundMoney; a Float is stored as read.
    out = field.type == FieldType::Money ? roundMoney(d, 2) : d;
    return QString();
}

QString date(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    QDate d;
    if (const auto* v = std::get_if<QDate>(&value))
        d = *v;
    else if (const auto* s = std::get_if<QString>(&value)) {
        if (s->trimmed().isEmpty()) {
            out = QVariant();
            return QString();
        }
        // Text dates are taken only in the yyyy-MM-dd form. Any other form, or a value of another
        // type such as a number, leaves d invalid and is refused.
        d = QDate::fromString(s->trimmed(), QStringLiteral("yyyy-MM-dd"));
    }
    if (!d.isValid())
        return notADate(field);
    out = d.toString(QStringLiteral("yyyy-MM-dd"));
    return QString();
}

QString flag(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    if (const auto* b = std::get_if<bool>(&value))
        out = qint64(*b ? 1 : 0);
    else if (const auto* i = std::get_if<qint64>(&value))
        out = qint64(*i != 0 ? 1 : 0);
    else if (const auto* s = std::get_if<QString>(&value)) {
        // Text flags take T, TRUE, 1, F, FALSE or 0 in any letter case, and every flag is stored
        // as 1 or 0.
        const QString t = s->trimmed().toUpper();
        if (t.isEmpty())
            out = QVariant();
        else if (t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1"))
            out = qint64(1);
        else if (t == QLatin1String("F") || t == QLatin1String("FALSE") || t == QLatin1String("0"))
            out = qint64(0);
        else
            return QStringLiteral("pole %1: wartość nie jest wartością logiczną").arg(field.name);
    } else
        return QStringLiteral("pole %1: wartość nie jest wartością logiczną").arg(field.name);
    return QString();
}

QString text(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    QString t;
    if (const auto* s = std::get_if<QString>(&value))
        t = *s;
    else if (const auto* i = std::get_if<qint64>(&value))
        t = QString::number(*i);
    else if (const auto* r = std::get_if<double>(&value))
        t = QString::number(*r, 'g', 15);
    else if (const auto* b = std::get_if<bool>(&value))
        t = *b ? QStringLiteral("T") : QStringLiteral("F");
    else if (const auto* d = std::get_if<QDate>(&value))
        t = d->toString(QStringLiteral("yyyy-MM-dd"));
    // Text never fails: numbers, flags and dates are written out as text, doubles with up to 15
    // significant digits. A String field with a positive size cuts the text, so a 40-character
    // name in a size-30 field keeps its first 30 characters.
    out = field.type == FieldType::String && field.size > 0 ? t.left(field.size) : t;
    return QString();
}

} // namespace

QString takeoverValue(const legacy::Value& value, const store::FieldDef& field, QVariant& out)
{
    // A missing value is a null for every field type, before the type is looked at.
    if (std::holds_alternative<std::monostate>(value)) {
        out = QVariant();
        return QString();
    }
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Smallint:
        return wholeNumber(value, field, out);
    case FieldType::Money:
    case FieldType::Float:
        return amount(value, field, out);
    case FieldType::Date:
        return date(value, field, out);
    case FieldType::Boolean:
        return flag(value, field, out);
    case FieldType::String:
    case FieldType::Memo:
        return text(value, field, out);
    }
    return QString();
}

} // namespace kzp
