/*
 * Runs a backup or restore in a child process with the fault shim preloaded, and provides two
 * folder-tree helpers. runFaultChild passes the fault settings and a report path to the shim
 * through the environment. It waits for the child, then reads back the operation count and the
 * failed operation that the shim wrote. copyTree copies a folder recursively, and treeHashes maps
 * each file's relative path to a SHA-1 of its bytes, so two trees can be compared as maps.
 */
#include "backup/faults/FaultInjection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kzp::test {

FaultRun runFaultChild(const QStringList& arguments, const QString& root, long at, const QString& mode)
{
    // The report file sits in a temporary folder that is removed when this function returns, after
    // the report has been read.
    QTemporaryDir reportDir;
    const QString report = QDir(reportDir.path()).filePath("raport");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", QStringLiteral(KZP_FAULT_SHIM));
    env.insert("KZP_FAULT_ROOT", root);
    env.insert("KZP_FAULT_AT", QString::number(at));
    env.insert("KZP_FAULT_MODE", mode);
    env.insert("KZP_FAULT_REPORT", report);
    // The shim is preloaded ahead of the sanitizer runtime, so the sanitizer's link-order check is
    // turned off.
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(KZP_FAULT_CHILD), arguments);
    FaultRun run;
    // A guard against a hung child, far beyond what one run takes.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        // On timeout the run keeps its defaults: exitCode -1, killed false, operations 0 and an
        // empty hit.
        return run;
    }
    // A SIGKILL raised by the shim in kill mode shows up here as a crash exit.
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = run.killed ? -1 : child.exitCode();
    QFile file(report);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        run.operations = lines.value(0).toLong();
        run.hit = lines.value(1);
    }
    return run;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

QMap<QString, QByteArray> treeHashes(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    // Only files are listed, hidden ones included, so an empty folder leaves no entry in the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the map rather than reported.
        if (file.open(QIODevice::ReadOnly))
            hashes.insert(QDir(folder).relativeFilePath(path),
                          QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return hashes;
}

} // namespace kzp::test
