#pragma once

#include <QDate>
#include <QString>

namespace kzp::demo {

// Two earlier backups of the demo working directory in the archive folder named in its company
// data, made by the program's own copier and dated two weeks and one week before `today`, so that
// listing, deleting and restoring backups can be tried at once. Throws std::runtime_error when a
// backup cannot be made.
void makeDemoBackups(const QString& workDir, const QDate& today);

} // namespace kzp::demo
