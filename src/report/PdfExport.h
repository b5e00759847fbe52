#pragma once

#include "report/PageSet.h"

#include <QString>

namespace report {

// Writes the pages to a PDF file; false (with the reason in error) when it cannot, and then the
// file that was there stays as it was.
bool savePdf(const PageSet& pages, const QString& path, QString* error = nullptr);

} // namespace report
