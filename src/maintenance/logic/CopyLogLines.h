#pragma once

#include "maintenance/logic/FileCopier.h"

#include <QStringList>

namespace kzp {

// The copier's observer where no window shows the copy (the demo, kzp-cli, the benchmarks): keeps
// the log, lets the gauges and labels go.
class CopyLogLines : public CopyObserver {
public:
    void log(const QString& line) override { lines << line; }
    void folderGauge(int, int) override {}
    void fileGauge(int, int) override {}
    void currentFile(const QString&) override {}
    void currentFolders(const QString&) override {}

    QStringList lines;
};

} // namespace kzp
