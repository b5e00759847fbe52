/*
 * Routes every file access shapelib makes on a table through hooks that open the exact path, can
 * take an exclusive flock and parse the header before shapelib sees it. FileHooks::open publishes
 * a PendingOpen through a thread-local pointer for the length of one DBFOpenLL call. hookOpen
 * fills that PendingOpen with the parsed header, an error or the new HookFile. The read, write,
 * seek and flush hooks then record the first failure in the HookFile instead of throwing. At
 * close, hookClose flushes, then either truncates to a record count or restores the opening bytes,
 * then fsyncs, and stores whether all of that succeeded for closedCleanly.
 */
#include "xbase/FileHooks.h"

#include <shapefil.h>

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

// Per-file state made by hookOpen and held by the caller of FileHooks::open until release; it
// outlives hookClose so that failed() and closedCleanly() can still be asked afterwards.
struct HookFile {
    FILE* fp = nullptr;
    int fd = -1;
    bool write = false;
    // Set by note() on the first failed step; reason keeps only that first message.
    bool failed = false;
    QString reason;
    // For abandoning appends: the file as it was opened.
    QByteArray originalFixedPart;
    // The file size at opening, which restoring truncates back to.
    qint64 originalSize = 0;
    // What followed the records (the end-of-file mark), which the first appended row overwrites.
    qint64 tailAt = 0;
    // Up to 16 bytes read from tailAt at opening, written back over the first appended row when
    // restoring.
    QByteArray originalTail;
    // Set by restoreOnClose; hookClose also restores when failed is set, even if restore is not.
    bool restore = false;
    // For cutting the file to a number of records on closing; -1: not asked.
    qint64 truncateTo = -1;
    int headerLength = 0;
    int recordLength = 0;
    bool closedCleanly = false;
};

namespace {

// shapelib's hooks carry no pointer of their own: the open in progress is kept here for the
// length of one DBFOpenLL call, on this thread.
struct PendingOpen {
    // Set only by FileHooks::open; while it is null, hookOpen refuses every file.
    const OpenRequest* request = nullptr;
    Header header;
    // The first reason hookOpen gave up, thrown by FileHooks::open once shapelib then fails.
    std::optional<Error> error;
    HookFile* file = nullptr;
    // What shapelib reported through hookError during this open; used only when no hook error was
    // recorded.
    QString libraryMessage;
};
thread_local PendingOpen* pending = nullptr;

// Per-thread test hook; while it is empty, injected() answers 0.
thread_local FileHooks::FaultInjector faults;

// 0, or the errno a test wants the step to fail with.
int injected(const HookFile* f, const char* step)
{
    // Only files opened for writing consult the injector; read-only opens never fail this way.
    return f->write && faults ? faults(step) : 0;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

void note(HookFile* f, const QString& reason)
{
    if (!f->failed) {
        f->failed = true;
        f->reason = reason;
    }
}

// Reads exactly length bytes at offset at with pread, retrying on EINTR and stopping early on end
// of file or error; into is shrunk to what was read, and the answer is true only for a full read.
bool readAt(int fd, qint64 at, QByteArray& into, int length)
{
    into.resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, into.data() + done, size_t(length - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    into.truncate(int(done));
    return done == length;
}

SAFile hookOpen(const char* filename, const char* access)
{
    PendingOpen* p = pending;
    // Called outside FileHooks::open, for example while creating, there is no request, so shapelib
    // gets no file.
    if (!p || !p->request)
        return nullptr;
    // shapelib also looks for a .cpg beside the table; the code page comes from the header.
    const QByteArray name(filename);
    if (name.toLower().endsWith(".cpg"))
        return nullptr;
    if (p->file) // a second open of the table itself: nothing we do
        return nullptr;

    const OpenRequest& r = *p->request;
    const QByteArray path = QFile::encodeName(r.path);
    // O_CLOEXEC keeps the descriptor from surviving an exec.
    const int fd = ::open(path.constData(), (r.write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // ENOENT, or ENOTDIR for a path part that is not a folder, counts as a missing file; every
        // other errno counts as unreadable.
        if (e == ENOENT || e == ENOTDIR)
            p->error = Error(Error::Kind::Missing, QStringLiteral("Nie znaleziono pliku %1").arg(r.path));
        else
            p->error = Error(Error::Kind::Unreadable,
                             QStringLiteral("Nie można otworzyć pliku %1: %2").arg(r.path, systemText(e)));
        return nullptr;
    }
    // flock, not fcntl: a lock of the open file itself, which no other open or close of the same
    // path in this process drops, and which a second opener (another process, or another open
    // here) cannot take.
    if (r.exclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        // EWOULDBLOCK from the non-blocking lock means another holder has it; other errors report
        // the system text.
        p->error = e == EWOULDBLOCK
                       ? Error(Error::Kind::Busy,
                               QStringLiteral("Plik %1 jest używany przez inny program (np. system płacowy)").arg(r.path))
                       : Error(Error::Kind::Unreadable,
                               QStringLiteral("Nie można zablokować pliku %1: %2").arg(r.path, systemText(e)));
        return nullptr;
    }
    struct stat st {};
    QByteArray fixed;
    QByteArray headerBytes;
    QString problem;
    // Only a regular file is accepted, so a folder or a device is reported as damaged rather than
    // read.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        problem = QStringLiteral("to nie jest zwykły plik");
    } else {
        // Reads the fixed 32 bytes first to learn the declared header length, then rereads the
        // whole header; qMax asks for at least 32 bytes when the declared length is smaller, and
        // parse then rejects the short header.
        readAt(fd, 0, fixed, 32);
        const int length = Header::declaredLength(fixed);
        readAt(fd, 0, headerBytes, qMax(32, length));
        ok = Header::parse(headerBytes, st.st_size, &p->header, &problem);
    }
    if (!ok) {
        ::close(fd);
        p->error = Error(Error::Kind::Damaged, QStringLiteral("Plik %1 jest uszkodzony: %2").arg(r.path, problem));
        return nullptr;
    }
    // From here fclose owns the descriptor; before fdopen succeeds, the descriptor is closed
    // directly.
    FILE* fp = fdopen(fd, r.write ? "rb+" : "rb");
    if (!fp) {
        const int e = errno;
        ::close(fd);
        p->error = Error(Error::Kind::Unreadable, QStringLiteral("Nie można otworzyć pliku %1: %2").arg(r.path, systemText(e)));
        return nullptr;
    }
    auto* f = new HookFile;
    f->fp = fp;
    f->fd = fd;
    f->write = r.write;
    f->originalFixedPart = fixed.left(32);
    f->originalSize = st.st_size;
    // Byte offset just past the last declared record: a 97-byte header and 10 records of 50 bytes
    // give 597.
    f->tailAt = qint64(p->header.headerLength) + p->header.recordCount * qint64(p->header.recordLength);
    f->headerLength = p->header.headerLength;
    f->recordLength = p->header.recordLength;
    // Keeps at most 16 bytes after the records, fewer when the file ends sooner: with size 598 and
    // tailAt 597, one byte.
    readAt(fd, f->tailAt, f->originalTail, int(qMin<qint64>(16, st.st_size - f->tailAt)));
    // Recorded so that FileHooks::open can close and free the file if DBFOpenLL fails after this.
    p->file = f;
    Q_UNUSED(access);
    return reinterpret_cast<SAFile>(f);
}

HookFile* of(SAFile file)
{
    return reinterpret_cast<HookFile*>(file);
}

SAOffset hookRead(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    HookFile* f = of(file);
    const size_t n = fread(p, size_t(size), size_t(nmemb), f->fp);
    // A short count is noted only when ferror is set; reaching end of file alone records nothing.
    if (n != nmemb && ferror(f->fp))
        note(f, QStringLiteral("błąd odczytu: %1").arg(systemText(errno)));
    return SAOffset(n);
}

SAOffset hookWrite(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    HookFile* f = of(file);
    if (const int e = injected(f, "write")) {
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(e)));
        return 0;
    }
    const size_t n = fwrite(p, size_t(size), size_t(nmemb), f->fp);
    if (n != nmemb)
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(errno)));
    return SAOffset(n);
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence)
{
    HookFile* f = of(file);
    const int rc = fseeko(f->fp, off_t(offset), whence);
    if (rc != 0)
        note(f, QStringLiteral("błąd pozycjonowania: %1").arg(systemText(errno)));
    return SAOffset(rc);
}

SAOffset hookTell(SAFile file)
{
    return SAOffset(ftello(of(file)->fp));
}

int hookFlush(SAFile file)
{
    HookFile* f = of(file);
    if (const int e = injected(f, "flush")) {
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(e)));
        return EOF;
    }
    const int rc = fflush(f->fp);
    if (rc != 0)
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(errno)));
    return rc;
}

// Writes all bytes at the offset with pwrite on the descriptor, outside the FILE buffer; retries
// on EINTR and answers false on any error or a write that makes no progress.
bool writeAt(int fd, qint64 at, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The fixed part of the header as it was opened, with another record count.
QByteArray fixedPartWithCount(const QByteArray& fixed, qint64 records)
{
    // Bytes 4 to 7 hold the record count, least significant byte first: 300 records give 2C 01 00
    // 00.
    QByteArray bytes = fixed;
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((quint64(records) >> (8 * i)) & 0xff);
    return bytes;
}

int hookClose(SAFile file)
{
    HookFile* f = of(file);
    bool ok = true;
    // The stream is flushed before any pwrite or ftruncate on the descriptor, so buffered shapelib
    // output cannot land after them.
    if (const int e = injected(f, "flush")) {
        ok = false;
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(e)));
    } else if (fflush(f->fp) != 0) {
        ok = false;
        note(f, QStringLiteral("błąd zapisu: %1").arg(systemText(errno)));
    }
    if (f->write) {
        // A requested truncation takes precedence over restoring; each of the two replaces ok with
        // the outcome of its own rewrite.
        if (f->truncateTo >= 0) {
            // End of the kept records, where one end-of-file mark is written and the file is cut
            // one byte later: header 97 and 3 records of 50 put the mark at 247 and give size 248.
            const qint64 end = qint64(f->headerLength) + f->truncateTo * qint64(f->recordLength);
            const int e = injected(f, "truncate");
            ok = e == 0 && writeAt(f->fd, 0, fixedPartWithCount(f->originalFixedPart, f->truncateTo))
                 && writeAt(f->fd, end, QByteArray(1, '\x1a')) && ftruncate(f->fd, off_t(end + 1)) == 0;
            if (!ok)
                note(f, QStringLiteral("nie udało się obciąć pliku: %1").arg(systemText(e ? e : errno)));
        } else if (f->restore || f->failed) {
            // Put the file back byte for byte: rows were only appended and the header's fixed part
            // (record count, date of change) rewritten.
            const int e = injected(f, "truncate");
            // Rewrites the original fixed part and tail before cutting to the opening size, which
            // undoes the count change and the row that overwrote the end mark.
            const bool restored = e == 0 && writeAt(f->fd, 0, f->originalFixedPart)
                                  && writeAt(f->fd, f->tailAt, f->originalTail)
                                  && ftruncate(f->fd, off_t(f->originalSize)) == 0;
            // A failed write before does not matter once the file is back as it was.
            ok = restored;
            if (!restored)
                note(f, QStringLiteral("nie udało się przywrócić pliku: %1").arg(systemText(e ? e : errno)));
        }
        // Runs for every writable file after any truncation or restore, so the final state reaches
        // the disk before closedCleanly is set.
        const int e = injected(f, "sync");
        if (e != 0 || fsync(f->fd) != 0) {
            ok = false;
            note(f, QStringLiteral("błąd zapisu na dysk: %1").arg(systemText(e ? e : errno)));
        } else {
            injected(f, "synced");
        }
    }
    f->closedCleanly = ok;
    fclose(f->fp); // closes the descriptor and with it the lock
    f->fp = nullptr;
    f->fd = -1;
    return ok ? 0 : EOF;
}

int hookRemove(const char* filename)
{
    return ::remove(filename);
}

// Outside FileHooks::open there is no pending open, and shapelib's message is dropped.
void hookError(const char* message)
{
    if (pending)
        pending->libraryMessage = QString::fromLocal8Bit(message);
}

double hookAtof(const char* text)
{
    return strtod(text, nullptr);
}

SAHooks makeHooks()
{
    SAHooks h{};
    h.FOpen = hookOpen;
    h.FRead = hookRead;
    h.FWrite = hookWrite;
    h.FSeek = hookSeek;
    h.FTell = hookTell;
    h.FFlush = hookFlush;
    h.FClose = hookClose;
    h.Remove = hookRemove;
    h.Error = hookError;
    h.Atof = hookAtof;
    return h;
}

// The file being created, for the plain hooks of DBFCreateLL.
thread_local const QByteArray* creating = nullptr;

// Ignores the name shapelib built and opens the exact path held in creating, with shapelib's
// access mode; the .cpg companion is refused.
SAFile createOpen(const char* filename, const char* access)
{
    if (!creating || QByteArray(filename).toLower().endsWith(".cpg"))
        return nullptr;
    return reinterpret_cast<SAFile>(fopen(creating->constData(), access));
}
SAOffset plainRead(void* p, SAOffset size, SAOffset n, SAFile f) { return fread(p, size, n, reinterpret_cast<FILE*>(f)); }
SAOffset plainWrite(void* p, SAOffset size, SAOffset n, SAFile f) { return fwrite(p, size, n, reinterpret_cast<FILE*>(f)); }
SAOffset plainSeek(SAFile f, SAOffset offset, int whence) { return fseeko(reinterpret_cast<FILE*>(f), off_t(offset), whence); }
SAOffset plainTell(SAFile f) { return ftello(reinterpret_cast<FILE*>(f)); }
int plainFlush(SAFile f) { return fflush(reinterpret_cast<FILE*>(f)); }
int plainClose(SAFile f) { return fclose(reinterpret_cast<FILE*>(f)); }
int plainRemove(const char* filename)
{
    // shapelib clears a .cpg of the same name; leave every file but the table alone.
    Q_UNUSED(filename);
    return 0;
}

} // namespace

// creating points at a local only for the DBFCreateLL call and is reset before returning, so later
// hook calls see null.
void* FileHooks::create(const QString& path, const QByteArray& codePage)
{
    const QByteArray name = QFile::encodeName(path);
    creating = &name;
    SAHooks h{};
    h.FOpen = createOpen;
    h.FRead = plainRead;
    h.FWrite = plainWrite;
    h.FSeek = plainSeek;
    h.FTell = plainTell;
    h.FFlush = plainFlush;
    h.FClose = plainClose;
    h.Remove = plainRemove;
    h.Error = hookError;
    h.Atof = hookAtof;
    DBFHandle handle = DBFCreateLL(name.constData(), codePage.constData(), &h);
    creating = nullptr;
    return handle;
}

void* FileHooks::open(const OpenRequest& request, Header* header, HookFile** file)
{
    // The PendingOpen lives on this stack frame; pending is cleared right after DBFOpenLL so that
    // no hook keeps a dangling pointer.
    PendingOpen p;
    p.request = &request;
    pending = &p;
    SAHooks hooks = makeHooks();
    DBFHandle handle = DBFOpenLL(QFile::encodeName(request.path).constData(), request.write ? "rb+" : "rb", &hooks);
    pending = nullptr;
    // When shapelib fails after hookOpen made a file, that file is closed and freed here; an error
    // recorded by hookOpen wins over shapelib's message.
    if (!handle) {
        if (p.file) {
            if (p.file->fp)
                fclose(p.file->fp);
            delete p.file;
        }
        if (p.error)
            throw *p.error;
        throw Error(Error::Kind::Damaged,
                    QStringLiteral("Plik %1 jest uszkodzony: %2")
                        .arg(request.path, p.libraryMessage.isEmpty() ? QStringLiteral("nie da się odczytać nagłówka")
                                                                      : p.libraryMessage));
    }
    *header = p.header;
    *file = p.file;
    return handle;
}

bool FileHooks::failed(const HookFile* file, QString* reason)
{
    if (file->failed && reason)
        *reason = file->reason;
    return file->failed;
}

void FileHooks::restoreOnClose(HookFile* file)
{
    file->restore = true;
}

void FileHooks::truncateOnClose(HookFile* file, qint64 records)
{
    file->truncateTo = records;
}

void FileHooks::setFaultInjector(FaultInjector injector)
{
    faults = std::move(injector);
}

bool FileHooks::closedCleanly(const HookFile* file)
{
    // A recorded failure still counts as clean when the close restored or truncated the file,
    // since those rewrite the affected bytes.
    return file->closedCleanly && (!file->failed || file->restore || file->truncateTo >= 0);
}

// After hookClose, fp is null and only the struct is freed; a null file is accepted.
void FileHooks::release(HookFile* file)
{
    if (file && file->fp)
        fclose(file->fp);
    delete file;
}

} // namespace xbase
