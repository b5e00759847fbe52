#pragma once

#include "maintenance/logic/FileCopier.h"

#include <QStringList>

namespace kzp::test {

// The copier's observer for tests: keeps the log and the last state of gauges and labels.
class CopyLog : public CopyObserver {
public:
    void log(const QString& line) override { lines << line; }
    void folderGauge(int position, int maximum) override
    {
        folders = position;
        foldersMax = maximum;
    }
    void fileGauge(int position, int maximum) override
    {
        files = position;
        filesMax = maximum;
    }
    void currentFile(const QString& text) override { fileLabels << text; }
    void currentFolders(const QString& text) override { folderLabels << text; }

    QStringList lines;
    QStringList fileLabels;
    QStringList folderLabels;
    int folders = 0, foldersMax = 0, files = 0, filesMax = 0;
};

} // namespace kzp::test
