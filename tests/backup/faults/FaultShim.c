/* Preloaded into a test's child process: counts every write, sync, truncation, rename, removal and
 * folder creation on files below KZP_FAULT_ROOT and makes the one numbered KZP_FAULT_AT go wrong:
 * with KZP_FAULT_MODE=kill the process dies by SIGKILL before it happens; with KZP_FAULT_MODE=full
 * it and every later write, sync, truncation, rename and folder creation fail with ENOSPC (a disk
 * that has filled up; removals still work). With KZP_FAULT_ONLY=sync only syncs (fsync, fdatasync)
 * are counted and made to go wrong. KZP_FAULT_AT=0 only counts. The count (and the
 * operation that failed) is written to KZP_FAULT_REPORT when the process ends or the fault hits. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Number of operations counted so far; it is written to the report. */
static long counted;
/* -1 means init() has not run yet; after init it holds KZP_FAULT_AT, or 0 when that is unset. */
static long faultAt = -1;
static int killMode;
static int onlySyncs;
/* Set once a full-mode fault has hit; from then on, every operation passed persists=1 fails. */
static int failing;
static const char* root;
/* Text of the operation that went wrong; it stays empty until the fault hits. */
static char hit[512];

/* Called at the top of every entry point, because a wrapped call can arrive before anything else
   has run; once faultAt is set, later calls return at once. */
static void init(void)
{
    if (faultAt >= 0)
        return;
    const char* at = getenv("KZP_FAULT_AT");
    const char* mode = getenv("KZP_FAULT_MODE");
    root = getenv("KZP_FAULT_ROOT");
    faultAt = at ? atol(at) : 0;
    killMode = mode && strcmp(mode, "kill") == 0;
    const char* only = getenv("KZP_FAULT_ONLY");
    onlySyncs = only && strcmp(only, "sync") == 0;
}

static void report(void)
{
    const char* path = getenv("KZP_FAULT_REPORT");
    if (!path)
        return;
    /* The real open and write are looked up past this shim, so writing the report is neither
       counted nor failed by the write wrapper below. */
    static int (*realOpen)(const char*, int, ...);
    static ssize_t (*realWrite)(int, const void*, size_t);
    if (!realOpen)
        realOpen = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    if (!realWrite)
        realWrite = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    /* O_TRUNC matters because full mode writes the report twice, at the fault and again at exit,
       and the later one must replace the earlier. */
    const int fd = realOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char text[700];
    const int n = snprintf(text, sizeof text, "%ld\n%s\n", counted, hit);
    realWrite(fd, text, (size_t)n);
    close(fd);
}

/* Runs at normal exit, so count-only runs report their total; a SIGKILL skips it, which is why
   fault() reports before raising. */
__attribute__((destructor)) static void atEnd(void)
{
    init();
    report();
}

static int below(const char* path)
{
    init();
    /* A plain string-prefix test: paths are compared as written, with nothing resolved. */
    return path && root && strncmp(path, root, strlen(root)) == 0;
}

static int fdBelow(int fd)
{
    char link[64], path[4096];
    /* A descriptor's path comes from its /proc/self/fd link; if readlink fails, the operation is
       treated as outside the root and is not counted. */
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    return below(path);
}

/* Whether the operation fails; a kill does not come back. */
static int fault(const char* what, const char* path, int persists)
{
    init();
    /* With KZP_FAULT_ONLY=sync, other operations are not counted, but after a full-mode fault they
       still fail if they persist. */
    if (onlySyncs && strcmp(what, "fsync") != 0 && strcmp(what, "fdatasync") != 0)
        return failing && persists;
    ++counted;
    /* With KZP_FAULT_AT=0 this never matches, because counted is at least 1 here. Example: with
       AT=3 in full mode, the first two operations pass, the third fails and sets failing, a later
       write fails too, and an unlink (persists=0) passes. */
    if (faultAt > 0 && counted == faultAt) {
        snprintf(hit, sizeof hit, "%s %.400s", what, path ? path : "");
        if (killMode) {
            /* SIGKILL cannot be caught and skips the destructor, so the report must be written
               first. */
            report();
            raise(SIGKILL);
        }
        failing = 1;
        report();
        return 1;
    }
    return failing && persists;
}

static int fdFault(const char* what, int fd, int persists)
{
    if (!fdBelow(fd))
        return 0;
    /* The path is read again only to name it in the hit text. */
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    return fault(what, path, persists);
}

/* Each wrapper caches the real function in its own static pointer, looked up past this shim on
   first call. */
#define REAL(name) static __typeof__(&name) real_##name; if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)
#define FAIL(code) do { errno = (code); return -1; } while (0)

ssize_t write(int fd, const void* buf, size_t count)
{
    REAL(write);
    if (fdFault("write", fd, 1))
        FAIL(ENOSPC);
    return real_write(fd, buf, count);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    REAL(writev);
    if (fdFault("writev", fd, 1))
        FAIL(ENOSPC);
    return real_writev(fd, iov, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    REAL(pwrite);
    if (fdFault("pwrite", fd, 1))
        FAIL(ENOSPC);
    return real_pwrite(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    REAL(pwrite64);
    if (fdFault("pwrite64", fd, 1))
        FAIL(ENOSPC);
    return real_pwrite64(fd, buf, count, offset);
}

int fsync(int fd)
{
    REAL(fsync);
    if (fdFault("fsync", fd, 1))
        FAIL(EIO);
    return real_fsync(fd);
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    if (fdFault("fdatasync", fd, 1))
        FAIL(EIO);
    return real_fdatasync(fd);
}

int ftruncate(int fd, off_t length)
{
    REAL(ftruncate);
    if (fdFault("ftruncate", fd, 1))
        FAIL(ENOSPC);
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    REAL(ftruncate64);
    if (fdFault("ftruncate64", fd, 1))
        FAIL(ENOSPC);
    return real_ftruncate64(fd, length);
}

ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t length, unsigned int flags)
{
    REAL(copy_file_range);
    /* Copying calls are counted only against the destination descriptor. */
    if (fdFault("copy_file_range", out, 1))
        FAIL(ENOSPC);
    return real_copy_file_range(in, inOffset, out, outOffset, length, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    REAL(sendfile);
    if (fdFault("sendfile", out, 1))
        FAIL(ENOSPC);
    return real_sendfile(out, in, offset, count);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count)
{
    REAL(sendfile64);
    if (fdFault("sendfile64", out, 1))
        FAIL(ENOSPC);
    return real_sendfile64(out, in, offset, count);
}

int rename(const char* from, const char* to)
{
    REAL(rename);
    /* Only the destination path is checked, as given; for the *at forms, toDir is not used to
       resolve it. */
    if (below(to) && fault("rename", to, 1))
        FAIL(ENOSPC);
    return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    REAL(renameat);
    if (below(to) && fault("renameat", to, 1))
        FAIL(ENOSPC);
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    REAL(renameat2);
    if (below(to) && fault("renameat2", to, 1))
        FAIL(ENOSPC);
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode)
{
    REAL(mkdir);
    if (below(path) && fault("mkdir", path, 1))
        FAIL(ENOSPC);
    return real_mkdir(path, mode);
}

int unlink(const char* path)
{
    REAL(unlink);
    /* Removals pass persists=0, so they fail only as the numbered operation itself, and with EIO. */
    if (below(path) && fault("unlink", path, 0))
        FAIL(EIO);
    return real_unlink(path);
}

int rmdir(const char* path)
{
    REAL(rmdir);
    if (below(path) && fault("rmdir", path, 0))
        FAIL(EIO);
    return real_rmdir(path);
}
