/*
 * Carries out the staged write. The bytes go to a hidden staging file in the target's folder and
 * are written in full and synced. The staging file is then renamed over the target, and the folder
 * is synced last. A failure at any step removes the staging file and turns errno into a Polish
 * message. The optional callback hears each stage as it is reached.
 */
#include "transfers/logic/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kzp {

namespace {

QString failure(const QString& target, int err)
{
    return QStringLiteral("Nie można zapisać pliku %1: %2")
        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(err)));
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // A partial write moves the pointer on and loops; EINTR retries. A return of 0 counts as
        // failure, so the loop cannot spin forever.
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

QString DurableFile::stagingPath(const QString& target)
{
    const QFileInfo info(target);
    // For example, dir/x.pli stages as <absolute dir>/.x.pli.zapis. Keeping it in the same folder
    // keeps the rename on one filesystem.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".zapis");
}

bool DurableFile::write(const QString& target, const QByteArray& data, QString* error,
                        const std::function<void(Stage)>& reached)
{
    auto report = [&](Stage s) {
        if (reached)
            reached(s);
    };
    const QString staging = stagingPath(target);
    const QByteArray stagingName = QFile::encodeName(staging);
    auto fail = [&](int err) {
        ::unlink(stagingName.constData());
        if (error)
            *error = failure(target, err);
        return false;
    };

    report(Writing);
    const int fd = ::open(stagingName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(errno);
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // errno is saved before close, because close can overwrite it.
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0)
        return fail(errno);
    report(Synced);

    // The POSIX rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (std::rename(stagingName.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno);
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed folder sync is ignored, because the file already stands under its name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    report(Renamed);
    return true;
}

} // namespace kzp
