/*
 * Writes a page set as a one-sheet Excel workbook through libxlsxwriter, into a staged file that
 * replaces the target only once the workbook has closed. The alignment anchors of all texts on all
 * pages are first merged into report columns. Each page's reading rows then become sheet rows, and
 * each text lands in its column as an amount, whole number, date or string. Column widths follow
 * the longest text.
 */
#include "report/XlsxExport.h"

#include "report/FileWrite.h"
#include "report/ReadingOrder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
    // The low four bits are Qt's horizontal alignment: 2 is right, 4 is centre, and anything else
    // anchors at the left edge.
    const int h = item.alignment & 0x000f;
    if (h & 0x0002) // right
        return item.rect.right();
    if (h & 0x0004) // centred
        return item.rect.center().x();
    return item.rect.left();
}

bool isPageNumber(const QString& text)
{
    // Matches page numbers such as "Str: 3", after trimming.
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
    // A new column starts only when an anchor lies more than 1.5 mm past the column's first
    // anchor. For example, anchors 10, 11, 12.2 and 20 give columns 10, 12.2 and 20.
    for (double a : anchors)
        if (columns.empty() || a - columns.back() > SameColumnMm)
            columns.push_back(a);
    return columns;
}

int columnOf(const std::vector<double>& columns, double anchor)
{
    // Takes the first column at or beyond anchor − 1.5 mm. With columns 10, 12.2 and 20, an anchor
    // of 11 goes to column 0, and an anchor past every column goes to the last one.
    const auto it = std::lower_bound(columns.begin(), columns.end(), anchor - SameColumnMm);
    return int(std::min<std::ptrdiff_t>(it - columns.begin(), std::ptrdiff_t(columns.size()) - 1));
}

bool asAmount(const QString& text, double* value)
{
    // Accepts forms such as "1 234,56", "1234,56" and "-12,00 zł": digits grouped in threes by
    // spaces or not grouped at all, a comma, exactly two decimals and an optional " zł".
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,3}(?: \\d{3})*|-?\\d+),(\\d{2})(?: zł)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    // Spaces are dropped and the comma becomes a point, so "1 234,56" reads as 1234.56.
    QString digits = m.captured(1);
    digits.remove(QLatin1Char(' '));
    *value = (digits + QLatin1Char('.') + m.captured(2)).toDouble();
    return true;
}

// A leading zero ("000123") is never how a number prints: such a text is a code and stays text.
bool asWholeNumber(const QString& text, double* value)
{
    // At most nine digits, so the value is always exact in a double. "0" and "-0" pass; "0123"
    // does not.
    static const QRegularExpression pattern(QStringLiteral("^-?(0|[1-9]\\d{0,8})$"));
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
    // A well-formed but impossible date such as "2003-02-30" stays text.
    return date->isValid();
}

QString sheetName(const QString& title)
{
    QString name = title.trimmed();
    // Excel sheet names may not contain these characters or run past 31 characters; an empty
    // result falls back to "Wydruk".
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]\\*\\?/\\\\:]"));
    name.replace(forbidden, QStringLiteral(" "));
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Wydruk") : name;
}

} // namespace

bool saveXlsx(const PageSet& pages, const QString& path, QString* error)
{
    // The library writes the file itself, by its name: it writes a new file beside the old one,
    // which is replaced only by a finished workbook.
    StagedFile staged(path);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!staged.isReady())
        return fail(staged.error());
    // The path is passed in the file system's encoding because the library takes a char path.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(staged.path()).constData());
    if (!workbook)
        return fail(QStringLiteral("Nie można utworzyć pliku %1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(pages.title).toUtf8().constData());
    lxw_format* amountFormat = workbook_add_format(workbook);
    format_set_num_format(amountFormat, "#,##0.00");
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* boldFormat = workbook_add_format(workbook);
    format_set_bold(boldFormat);

    const std::vector<double> columns = columnsOf(pages);
    // Every column is at least 8 wide.
    std::vector<int> widths(columns.size(), 8);
    lxw_row_t r = 0;
    for (qsizetype p = 0; p < pages.pages.size(); ++p) {
        for (const ReadingRow& row : readingRows(pages.pages[p], false)) {
            bool written = false;
            for (const TextItem* item : row.texts) {
                const QString text = item->text.trimmed();
                // The headings of later pages repeat those of the first.
                if (text.isEmpty() || isPageNumber(text) || (p > 0 && item->pageHeading))
                    continue;
                const int c = columnOf(columns, anchorOf(*item));
                const lxw_col_t col = lxw_col_t(c);
                double number = 0;
                QDate date;
                // A text field's value skips all three readings and is written as a string.
                const bool readable = !item->plainText;
                if (readable && asAmount(text, &number)) {
                    worksheet_write_number(sheet, r, col, number, amountFormat);
                } else if (readable && asWholeNumber(text, &number)) {
                    // Only whole numbers and strings take the bold format; amounts and dates keep
                    // their number formats.
                    worksheet_write_number(sheet, r, col, number, item->font.bold ? boldFormat : nullptr);
                } else if (readable && asDate(text, &date)) {
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, r, col, &when, dateFormat);
                } else {
                    worksheet_write_string(sheet, r, col, text.toUtf8().constData(),
                                           item->font.bold ? boldFormat : nullptr);
                }
                // The width is the text length plus 2, capped at 60, so a 10-character text asks
                // for 12.
                widths[c] = std::max(widths[c], std::min(int(text.size()) + 2, 60));
                written = true;
            }
            // A row whose texts were all skipped takes no sheet row.
            if (written)
                ++r;
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // Closing writes the workbook to the staged path and frees it, together with its sheet and
    // formats.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        return fail(QStringLiteral("Nie można zapisać pliku %1: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(result))));
    // The old file is replaced only after the workbook has closed without error.
    return staged.commit() || fail(staged.error());
}

} // namespace report
