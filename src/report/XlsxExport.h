#pragma once

#include "report/PageSet.h"

#include <QString>

namespace report {

// An Excel workbook with one sheet: every row of texts of the pages becomes a row of cells, every
// column of the report a column of cells. Amounts ("1 234,56", "12,00 zł") are written as numbers
// shown with two decimals, whole numbers as numbers, dates ("2003-06-30", "30-06-2003") as dates,
// everything else, and every text of a text field, as text. The headings of the first page open
// the sheet; the page and column headings of later pages and the page numbers are left out. A
// failed save leaves the old file as it was.
bool saveXlsx(const PageSet& pages, const QString& path, QString* error = nullptr);

} // namespace report
