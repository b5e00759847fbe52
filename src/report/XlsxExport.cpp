#include "report/XlsxExport.h"

#include "report/ReadingOrder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

namespace {

// Texts whose left, right or centre (by their alignment) lie this close share a column.
constexpr double SameColumnMm = 1.5;

double anchorOf(const TextItem& item)
{
    const int h = item.alignment & 0x000f;
    if (h & 0x0002) // right
        return item.rect.right();
    if (h & 0x0004) // centred
        return item.rect.center().x();
    return item.rect.left();
}

bool isPageNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^Str:\\s*\\d+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// The column positions of the whole report, left to right.
std::vector<double> columnsOf(const PageSet& pages)
{
    std::vector<double> anchors;
    for (const Page& page : pages.pages)
        for (const TextItem& item : page.texts)
            anchors.push_back(anchorOf(item));
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> columns;
    for (double a : anchors)
        if (columns.empty() || a - columns.back() > SameColumnMm)
            columns.push_back(a);
    return columns;
}

int columnOf(const std::vector<double>& columns, double anchor)
{
    const auto it = std::lower_bound(columns.begin(), columns.end(), anchor - SameColumnMm);
    return int(std::min<std::ptrdiff_t>(it - columns.begin(), std::ptrdiff_t(columns.size()) - 1));
}

QString rowKey(const ReadingRow& row)
{
    QStringList texts;
    for (const TextItem* item : row.texts)
        if (!isPageNumber(item->text))
            texts << item->text;
    return QString::number(std::lround(row.y * 10)) + QLatin1Char('|') + texts.join(QLatin1Char('\x1f'));
}

bool asAmount(const QString& text, double* value)
{
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,3}(?: \\d{3})*|-?\\d+),(\\d{2})(?: zł)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    QString digits = m.captured(1);
    digits.remove(QLatin1Char(' '));
    *value = (digits + QLatin1Char('.') + m.captured(2)).toDouble();
    return true;
}

bool asWholeNumber(const QString& text, double* value)
{
    static const QRegularExpression pattern(QStringLiteral("^-?\\d{1,9}$"));
    if (!pattern.match(text).hasMatch())
        return false;
    *value = text.toDouble();
    return true;
}

bool asDate(const QString& text, QDate* date)
{
    static const QRegularExpression yearFirst(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dayFirst(QStringLiteral("^\\d{2}-\\d{2}-\\d{4}$"));
    if (yearFirst.match(text).hasMatch())
        *date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    else if (dayFirst.match(text).hasMatch())
        *date = QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
    else
        return false;
    return date->isValid();
}

QString sheetName(const QString& title)
{
    QString name = title.trimmed();
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]\\*\\?/\\\\:]"));
    name.replace(forbidden, QStringLiteral(" "));
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Wydruk") : name;
}

} // namespace

bool saveXlsx(const PageSet& pages, const QString& path, QString* error)
{
    // The library writes the file itself: write beside the target and move it into place, so a
    // failure never leaves half a workbook under the name chosen.
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("Nie można utworzyć pliku %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(pages.title).toUtf8().constData());
    lxw_format* amountFormat = workbook_add_format(workbook);
    format_set_num_format(amountFormat, "#,##0.00");
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* boldFormat = workbook_add_format(workbook);
    format_set_bold(boldFormat);

    const std::vector<double> columns = columnsOf(pages);
    std::vector<int> widths(columns.size(), 8);
    QSet<QString> firstPageRows;
    lxw_row_t r = 0;
    for (qsizetype p = 0; p < pages.pages.size(); ++p) {
        for (const ReadingRow& row : readingRows(pages.pages[p], false)) {
            const QString key = rowKey(row);
            if (p == 0)
                firstPageRows.insert(key);
            else if (firstPageRows.contains(key))
                continue; // the page heading again
            bool written = false;
            for (const TextItem* item : row.texts) {
                const QString text = item->text.trimmed();
                if (text.isEmpty() || isPageNumber(text))
                    continue;
                const int c = columnOf(columns, anchorOf(*item));
                const lxw_col_t col = lxw_col_t(c);
                double number = 0;
                QDate date;
                if (asAmount(text, &number)) {
                    worksheet_write_number(sheet, r, col, number, amountFormat);
                } else if (asWholeNumber(text, &number)) {
                    worksheet_write_number(sheet, r, col, number, item->font.bold ? boldFormat : nullptr);
                } else if (asDate(text, &date)) {
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, r, col, &when, dateFormat);
                } else {
                    worksheet_write_string(sheet, r, col, text.toUtf8().constData(),
                                           item->font.bold ? boldFormat : nullptr);
                }
                widths[c] = std::max(widths[c], std::min(int(text.size()) + 2, 60));
                written = true;
            }
            if (written)
                ++r;
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1: %2")
                         .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace report
