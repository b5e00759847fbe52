#pragma once

#include <QString>

namespace store {

// The folder name of the connection's own temporary tables (SQLite's temp schema): a table named
// with it lives as long as the connection and leaves no file behind.
inline const QString TempFolder = QStringLiteral(":temp:");

} // namespace store
