#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kzp::test {

// Runs the fault child (a backup or a restore in a process of its own) with the fault shim
// preloaded: the operation numbered `at` below `root` (a write, sync, truncation, rename, removal
// or folder creation) kills the child ("kill") or fails with a full disk from then on ("full");
// 0 only counts them.
struct FaultRun {
    int exitCode = -1;  // the child's code when it ended by itself
    bool killed = false;
    long operations = 0; // counted up to the end or the fault
    QString hit;         // the operation that went wrong
};
FaultRun runFaultChild(const QStringList& arguments, const QString& root, long at, const QString& mode);

// Copies a folder tree byte for byte (the test's pristine states, copied afresh for every run).
void copyTree(const QString& from, const QString& to);
// Every file of a tree by its path below the folder, with a hash of its content.
QMap<QString, QByteArray> treeHashes(const QString& folder);

} // namespace kzp::test
