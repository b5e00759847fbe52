#include "legacy/ParadoxDirectory.h"

#include "legacy/Password.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace legacy {

namespace {

// No table of a fund comes near this; a bigger file is not one of them.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

// The entry of dir whose name equals name without regard to letter case (an exact match first).
QString entryOf(const QString& dir, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries.contains(name))
        return name;
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

bool inside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

struct Loaded
{
    QByteArray bytes;
    QString failure;
};

// The bytes of a file that must be a regular file inside root: a link is followed only when it
// leads to a file inside root, and the file opened is the one checked.
Loaded load(const QString& path, const QString& root, const QString& shown)
{
    Loaded r;
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0) {
        r.failure = QStringLiteral("Brak tabeli %1 !!!").arg(shown);
        return r;
    }
    // Every link on the way is resolved, the folder's own as well as the file's.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !inside(real, root)) {
        r.failure = QStringLiteral("Tabela %1 jest dowiązaniem prowadzącym poza folder danych !!!").arg(shown);
        return r;
    }
    const QByteArray target = QFile::encodeName(real);
    if (::lstat(target.constData(), &st) != 0) {
        r.failure = QStringLiteral("Brak tabeli %1 !!!").arg(shown);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.failure = QStringLiteral("Tabela %1 nie jest zwykłym plikiem !!!").arg(shown);
        return r;
    }
    if (st.st_size > kMaxFileSize) {
        r.failure = QStringLiteral("Tabela %1 jest zbyt duża (%2 B) !!!").arg(shown).arg(qint64(st.st_size));
        return r;
    }
    const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino
        || opened.st_dev != st.st_dev) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        r.failure = QStringLiteral("Nie można odczytać tabeli %1 (%2) !!!").arg(shown, QString::fromLocal8Bit(strerror(error)));
        return r;
    }
    r.bytes.resize(qsizetype(opened.st_size));
    qsizetype got = 0;
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const int error = errno;
    ::close(fd);
    if (got != r.bytes.size()) {
        r.failure = QStringLiteral("Nie można odczytać tabeli %1 (%2) !!!").arg(shown, QString::fromLocal8Bit(strerror(error)));
        r.bytes.clear();
    }
    return r;
}

bool isTableName(const QString& name) { return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive); }

} // namespace

ParadoxDirectory::ParadoxDirectory(const QString& folder, TableReader::Options options)
    : m_root(QFileInfo(folder).canonicalFilePath().isEmpty() ? QDir::cleanPath(folder)
                                                             : QFileInfo(folder).canonicalFilePath())
    , m_reader(std::move(options))
{
}

TableReader::Options ParadoxDirectory::defaultOptions()
{
    TableReader::Options o;
    o.password = sessionPassword();
    return o;
}

QString ParadoxDirectory::locate(const QString& path) const
{
    QString at = m_root;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString entry = entryOf(at, part);
        if (entry.isEmpty())
            return {};
        at += QLatin1Char('/') + entry;
    }
    return at;
}

QStringList ParadoxDirectory::tables(const QString& folder) const
{
    const QString dir = folder.isEmpty() ? m_root : locate(folder);
    if (dir.isEmpty() || (!folder.isEmpty() && !hasFolder(folder)))
        return {};
    QStringList names;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo& e : entries)
        if (isTableName(e.fileName()))
            names.append(e.fileName());
    return names;
}

bool ParadoxDirectory::hasFolder(const QString& folder) const
{
    const QString dir = locate(folder);
    if (dir.isEmpty())
        return false;
    const QString real = QFileInfo(dir).canonicalFilePath();
    return QFileInfo(dir).isDir() && inside(real, m_root);
}

QString ParadoxDirectory::read(const QString& path, const std::function<void(const TableHeader&)>& onHeader,
                               const std::function<void(const QList<Value>&)>& onRow) const
{
    const QString onDisk = locate(path);
    // Messages name the table as it is spelled on disk, relative to the working directory.
    const QString shown = onDisk.isEmpty() ? path : onDisk.mid(m_root.size() + 1);
    if (onDisk.isEmpty() || path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QStringLiteral("Brak tabeli %1 !!!").arg(shown);
    const Loaded table = load(onDisk, m_root, shown);
    if (!table.failure.isEmpty())
        return table.failure;

    // The memo file beside the table, if there is one: a table without memo fields needs none, and
    // one whose memos all fit in their records reads without it.
    QByteArray memo;
    const QString dir = onDisk.section(QLatin1Char('/'), 0, -2);
    const QString memoName = entryOf(dir, QFileInfo(onDisk).completeBaseName() + QLatin1String(".MB"));
    if (!memoName.isEmpty()) {
        const QString memoShown = shown.section(QLatin1Char('/'), 0, -2, QString::SectionIncludeTrailingSep) + memoName;
        const Loaded m = load(dir + QLatin1Char('/') + memoName, m_root, memoShown);
        if (!m.failure.isEmpty())
            return m.failure;
        memo = m.bytes;
    }
    return m_reader.read(shown, table.bytes, memo, onHeader, onRow);
}

} // namespace legacy
