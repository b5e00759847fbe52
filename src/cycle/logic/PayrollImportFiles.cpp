#include "cycle/logic/PayrollImportFiles.h"

#include "xbase/Table.h"

#include <cmath>

namespace kzp::payrollFiles {

namespace {

constexpr int DocumentWidth = 20;
// Larger amounts are not a month's pay deduction but a damaged or misread value.
constexpr double AmountLimit = 1e9;

std::optional<double> amountOf(const xbase::Table& t, qint64 row, int field)
{
    try {
        const std::optional<double> v = t.numberOrBlank(row, field);
        if (v && std::isfinite(*v) && std::fabs(*v) < AmountLimit)
            return v;
    } catch (const xbase::Error& e) {
        if (e.kind() != xbase::Error::Kind::BadValue)
            throw;
    }
    return std::nullopt;
}

std::optional<qint64> employeeOf(const xbase::Table& t, qint64 row, int field)
{
    try {
        if (!t.numberOrBlank(row, field))
            return std::nullopt;
        return t.integer(row, field);
    } catch (const xbase::Error& e) {
        if (e.kind() != xbase::Error::Kind::BadValue)
            throw;
    }
    return std::nullopt;
}

WithheldRow rowOf(const xbase::Table& t, qint64 row, int code, int employee, int amount)
{
    WithheldRow r;
    r.file = t.path();
    r.record = row + 1;
    r.code = t.text(row, code).trimmed();
    r.employeeText = t.text(row, employee).trimmed();
    r.employee = employeeOf(t, row, employee);
    r.amountText = t.text(row, amount).trimmed();
    r.amount = amountOf(t, row, amount);
    return r;
}

} // namespace

QString lisPattern(int month)
{
    return QStringLiteral("LIS%1*.DBF").arg(month, 2, 10, QLatin1Char('0'));
}

QString kartName(int year, int month)
{
    return QStringLiteral("KART%1%2.DBF").arg(year % 100, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString lisDocument(const QString& listNumber, const QString& period)
{
    const QString head = QStringLiteral("Lista ");
    const QString tail = QStringLiteral(" Dat. 20") + period.left(2) + QLatin1Char('.') + period.mid(2, 2);
    const int room = DocumentWidth - int(head.size()) - int(tail.size());
    if (room < 0)
        return (head + listNumber + tail).left(DocumentWidth);
    return head + listNumber.left(room) + tail;
}

QString kartDocument(const QString& listNumber)
{
    return (QStringLiteral("Lista ") + listNumber + QStringLiteral(" z kartoteki")).left(DocumentWidth);
}

bool lisBelongsTo(const QString& path, int year, int month)
{
    const xbase::Table t(path);
    t.require({{"LP_DAT", xbase::Use::Text}});
    const int dat = t.fieldIndex("LP_DAT");
    for (qint64 row = 0; row < t.recordCount(); ++row) {
        if (t.isDeleted(row))
            continue;
        const QString period = t.text(row, dat).trimmed();
        bool yearOk = false, monthOk = false;
        const int y = period.left(2).toInt(&yearOk);
        const int m = period.mid(2, 2).toInt(&monthOk);
        return period.size() >= 4 && yearOk && monthOk && 2000 + y == year && m == month;
    }
    return false;
}

QVector<WithheldRow> readLis(const QString& path)
{
    const xbase::Table t(path);
    t.require({{"LP_DAT", xbase::Use::Text},
               {"LP_WSK", xbase::Use::Text},
               {"LP_NRS", xbase::Use::Text},
               {"LP_NRP", xbase::Use::Text},
               {"LP_WAR", xbase::Use::Text},
               {"LP_NRL", xbase::Use::Text}});
    const int dat = t.fieldIndex("LP_DAT"), wsk = t.fieldIndex("LP_WSK"), nrs = t.fieldIndex("LP_NRS"),
              nrp = t.fieldIndex("LP_NRP"), war = t.fieldIndex("LP_WAR"), nrl = t.fieldIndex("LP_NRL");
    // Number fields must hold numbers; text fields may (the payroll decides), so each value is
    // checked where it is read.
    for (const int f : {nrp, war}) {
        const char type = t.fields().at(f).type;
        if (type != 'N' && type != 'F' && type != 'C')
            t.require({{t.fields().at(f).name, xbase::Use::Number}});
    }
    QVector<WithheldRow> rows;
    for (qint64 row = 0; row < t.recordCount(); ++row) {
        if (t.isDeleted(row) || t.text(row, wsk).trimmed() != QLatin1String("A"))
            continue;
        WithheldRow r = rowOf(t, row, nrs, nrp, war);
        r.document = lisDocument(t.text(row, nrl).trimmed(), t.text(row, dat).trimmed());
        rows << r;
    }
    return rows;
}

QVector<WithheldRow> readKart(const QString& path, int month)
{
    const xbase::Table t(path);
    const QString column = QStringLiteral("KR_%1").arg(month, 2, 10, QLatin1Char('0'));
    t.require({{"KR_NRS", xbase::Use::Text},
               {"KR_NRP", xbase::Use::Text},
               {column, xbase::Use::Text},
               {"KR_NRL", xbase::Use::Text}});
    const int nrs = t.fieldIndex("KR_NRS"), nrp = t.fieldIndex("KR_NRP"), war = t.fieldIndex(column),
              nrl = t.fieldIndex("KR_NRL");
    for (const int f : {nrp, war}) {
        const char type = t.fields().at(f).type;
        if (type != 'N' && type != 'F' && type != 'C')
            t.require({{t.fields().at(f).name, xbase::Use::Number}});
    }
    QVector<WithheldRow> rows;
    for (qint64 row = 0; row < t.recordCount(); ++row) {
        if (t.isDeleted(row))
            continue;
        WithheldRow r = rowOf(t, row, nrs, nrp, war);
        r.document = kartDocument(t.text(row, nrl).trimmed());
        rows << r;
    }
    return rows;
}

} // namespace kzp::payrollFiles
