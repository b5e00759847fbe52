/*
 * Reads what the payroll withheld from its DBF files: one year's KART file, with an amount column
 * per month, or the month's LIS list files. `rowOf` turns a record into a WithheldRow that keeps
 * the raw employee and amount texts beside the parsed values, so that bad values can be named to
 * the user. `readLis` and `readKart` add a list number and a document text. `readMonthLists` picks
 * the LIS files that are plain files and whose first record is of the wanted year and month. It
 * leaves out a file that repeats a list number an earlier file already gave.
 */
#include "cycle/logic/PayrollImportFiles.h"

#include "store/Cursor.h"
#include "xbase/FileNames.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace kzp {

ComponentCodes ComponentCodes::ofFund(store::Cursor& fund)
{
    // The codes are trimmed, like the row codes in `rowOf`, so padded DBF text still compares
    // equal.
    return {fund.field("KodWpisowe").asString().trimmed(), fund.field("KodSkladka").asString().trimmed(),
            fund.field("KodRata").asString().trimmed()};
}

} // namespace kzp

namespace kzp::payrollFiles {

namespace {

// The width of the document texts built below.
constexpr int DocumentWidth = 20;
// Larger amounts are not a month's pay deduction but a damaged or misread value.
constexpr double AmountLimit = 1e9;

std::optional<double> amountOf(const xbase::Table& t, qint64 row, int field)
{
    try {
        // A blank field gives no value. A value that is not a number (BadValue), infinite or NaN,
        // or of magnitude 1e9 or more also gives none, and `run` reports it. Any other xbase error
        // propagates and fails the whole read.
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
        // A blank field means no employee number. A non-blank value that is not a number gives
        // none as well, through the BadValue catch.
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
    // Record numbers are 1-based for the messages.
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
    // Month 6 gives "LIS06*.DBF".
    return QStringLiteral("LIS%1*.DBF").arg(month, 2, 10, QLatin1Char('0'));
}

QString kartName(int year, int month)
{
    // Year 2003, month 6 gives "KART0306.DBF". Only the year's last two digits are used.
    return QStringLiteral("KART%1%2.DBF").arg(year % 100, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString lisDocument(const QString& listNumber, const QString& period)
{
    // "Lista 6 Dat. 2003.06" when it fits; a longer list number shortens the words around it,
    // so that the number and the period both stay whole and lists 1, 12 and 121 stay apart.
    const QString date = QStringLiteral("20") + period.left(2) + QLatin1Char('.') + period.mid(2, 2);
    for (const QString& form : {QStringLiteral("Lista %1 Dat. %2"), QStringLiteral("Lista %1 Dat.%2"),
                                QStringLiteral("Lista %1 %2"), QStringLiteral("L.%1 %2"), QStringLiteral("%1 %2")}) {
        const QString text = form.arg(listNumber, date);
        if (text.size() <= DocumentWidth)
            return text;
    }
    // A list number too long for any form: the period stays, the number's end is kept.
    return listNumber.right(DocumentWidth - int(date.size()) - 1) + QLatin1Char(' ') + date;
}

QString kartDocument(const QString& listNumber)
{
    // "Lista " and " z kartoteki" take 18 characters, so a list number longer than two characters
    // cuts the end: "123" gives "Lista 123 z kartotek".
    return (QStringLiteral("Lista ") + listNumber + QStringLiteral(" z kartoteki")).left(DocumentWidth);
}

bool isPlainFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // `lstat` looks at the path itself, so a link is seen as a link. A path that cannot be
    // examined counts as not plain.
    if (lstat(name.constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    // A link is accepted only if it leads to a regular file.
    if (!S_ISLNK(st.st_mode) || stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QFileInfo link(path);
    // The link's target must also lie in the link's own directory, with both directories compared
    // in canonical form.
    return QFileInfo(link.canonicalFilePath()).absolutePath() == QFileInfo(link.absolutePath()).canonicalFilePath();
}

QString notPlainFileText(const QString& path)
{
    return QStringLiteral("Plik %1 nie jest zwykłym plikiem z systemu PŁACE - pominięto go.").arg(QDir::toNativeSeparators(path));
}

bool lisBelongsTo(const QString& path, int year, int month)
{
    const xbase::Table t(path);
    t.require({{"LP_DAT", xbase::Use::Text}});
    const int dat = t.fieldIndex("LP_DAT");
    // Only the first non-deleted record decides: "0306" in LP_DAT means June 2003. A file whose
    // records are all deleted, or that has none, belongs to no month.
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
        // Amount and employee fields of type N, F or C pass as they are. Any other type goes
        // through `require` with Number use.
        const char type = t.fields().at(f).type;
        if (type != 'N' && type != 'F' && type != 'C')
            t.require({{t.fields().at(f).name, xbase::Use::Number}});
    }
    QVector<WithheldRow> rows;
    for (qint64 row = 0; row < t.recordCount(); ++row) {
        // Only records whose LP_WSK is "A" are taken.
        if (t.isDeleted(row) || t.text(row, wsk).trimmed() != QLatin1String("A"))
            continue;
        WithheldRow r = rowOf(t, row, nrs, nrp, war);
        r.list = t.text(row, nrl).trimmed();
        // Each row's document is built from its own LP_DAT, not from the file's first record.
        r.document = lisDocument(r.list, t.text(row, dat).trimmed());
        rows << r;
    }
    return rows;
}

MonthLists readMonthLists(const QString& folder, int year, int month)
{
    MonthLists result;
    // Records which file first claimed each list number, for the message about a repeat.
    QHash<QString, QString> taken; // list number -> the file it was taken from
    // Shorter names first, so that of "LIS06A.DBF" and its copy "LIS06A - kopia.DBF" the copy is
    // the one left out.
    QStringList paths = xbase::findFiles(folder, lisPattern(month));
    // The sort is stable, so names of equal length keep the order `findFiles` gave them.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QString& a, const QString& b) { return QFileInfo(a).fileName().size() < QFileInfo(b).fileName().size(); });
    for (const QString& path : paths) {
        // Non-plain files are reported. Files of another period are skipped without a note.
        if (!isPlainFile(path)) {
            result.skipped << notPlainFileText(path);
            continue;
        }
        if (!lisBelongsTo(path, year, month))
            continue;
        const QVector<WithheldRow> rows = readLis(path);
        QSet<QString> lists;
        for (const WithheldRow& r : rows)
            if (!r.list.isEmpty())
                lists.insert(r.list);
        QString repeated;
        // The smallest repeated number is named, so the message does not depend on the QSet's
        // iteration order.
        for (const QString& list : lists)
            if (taken.contains(list) && (repeated.isEmpty() || list < repeated))
                repeated = list;
        if (!repeated.isEmpty()) {
            result.skipped << QStringLiteral("Plik %1 powtarza listę nr %2 z pliku %3 - pominięto go, lista nie zostanie "
                                             "przeimportowana dwa razy.")
                                  .arg(QDir::toNativeSeparators(path), repeated,
                                       QDir::toNativeSeparators(taken.value(repeated)));
            continue;
        }
        // Only accepted files claim their list numbers. Rows without a list number claim nothing.
        for (const QString& list : lists)
            taken.insert(list, path);
        result.rows += rows;
        ++result.files;
    }
    return result;
}

QVector<WithheldRow> readKart(const QString& path, int month)
{
    const xbase::Table t(path);
    // Month 6 reads column "KR_06".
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
        r.list = t.text(row, nrl).trimmed();
        r.document = kartDocument(r.list);
        // Every row of the card is taken: a blank month's column is nothing withheld.
        if (!r.amount && r.amountText.isEmpty())
            r.amount = 0.0;
        rows << r;
    }
    return rows;
}

} // namespace kzp::payrollFiles
