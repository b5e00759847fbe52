/*
 * Forks a child that runs the caller's work and writes its answer into a pipe, while the parent
 * reads that pipe against one deadline and one byte limit. streamFromChild does the fork, the
 * polling read loop and the final reap. runInChild wraps it with a callback that gathers the bytes
 * into one array. limitChild and childMain run only in the child, and killAndReap and reapUntil
 * only in the parent. The deadline is fixed before the fork and covers both the reading and the
 * wait for the child's exit.
 */
#include "hr/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace hr {

namespace {

using Clock = std::chrono::steady_clock;

// Limits that hold even if the parent could not kill the child: no core file, a CPU budget a
// little above the wall-clock limit, and (outside sanitizer builds) a cap on address space.
void limitChild(std::chrono::milliseconds timeLimit)
{
    // Soft and hard core size are both 0, so a crashing child leaves no core file behind.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    // Whole seconds plus two, with the hard limit one above the soft. A 2500 ms limit gives
    // 2500/1000+2 = 4 s soft and 5 s hard.
    const rlim_t cpuSeconds = rlim_t(timeLimit.count() / 1000 + 2);
    rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define KZP_HR_LIMIT_AS 1
#endif
#else
#define KZP_HR_LIMIT_AS 1
#endif
#endif
#ifdef KZP_HR_LIMIT_AS
    // A 1 GiB address space cap. It is left out under AddressSanitizer, whose shadow memory
    // reserves far more virtual space than that.
    const rlim_t oneGiB = rlim_t(1) << 30;
    rlimit as{oneGiB, oneGiB};
    setrlimit(RLIMIT_AS, &as);
#endif
}

[[noreturn]] void childMain(int fd, const std::function<bool(int)>& work, std::chrono::milliseconds timeLimit)
{
    limitChild(timeLimit);
    // Restores the default action, so a child still writing after the parent closed the read end
    // is ended by SIGPIPE.
    signal(SIGPIPE, SIG_DFL);
    bool ok = false;
    // An exception must not leave childMain, or it would unwind into the forked copy of the
    // caller's code. It counts as failure, exit code 1.
    try {
        ok = work(fd);
    } catch (...) {
        ok = false;
    }
    ::close(fd);
    // _exit skips atexit handlers and stdio flushing, which belong to the parent's copy of the
    // process state. The exit code is what the parent maps to Finished or Failed.
    _exit(ok ? 0 : 1);
}

void killAndReap(pid_t pid)
{
    ::kill(pid, SIGKILL);
    // Retries only on EINTR. Reaping after SIGKILL keeps the child from staying a zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the child to end until the deadline; true with its status when it did.
bool reapUntil(pid_t pid, Clock::time_point deadline, int& status)
{
    for (;;) {
        // Uses WNOHANG with a 1 ms sleep between checks, because waitpid itself has no timeout.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        // A real error ends the wait, and the caller then reports it as TimedOut after a kill.
        if (r < 0 && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

bool writeAll(int fd, const char* data, size_t size)
{
    // Loops because write may take only part of the data. EINTR retries; any other error gives
    // false.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

ChildResult runInChild(const std::function<bool(int fd)>& work, std::chrono::milliseconds timeLimit,
                       qsizetype outputLimit)
{
    QByteArray output;
    ChildResult result = streamFromChild(work, timeLimit, outputLimit, [&output](const char* data, qsizetype size) {
        output.append(data, size);
        return true;
    });
    // Partial output is dropped after a kill for time or size, but kept for Failed and Crashed.
    if (result.status != ChildResult::Status::TooMuchOutput && result.status != ChildResult::Status::TimedOut)
        result.output = std::move(output);
    return result;
}

ChildResult streamFromChild(const std::function<bool(int fd)>& work, std::chrono::milliseconds timeLimit,
                            qsizetype outputLimit, const std::function<bool(const char*, qsizetype)>& onOutput)
{
    ChildResult result;
    int fds[2];
    // O_CLOEXEC keeps both ends out of any program exec'd later. On failure the default status
    // CouldNotStart is returned.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return result;

    // Taken before fork, so the child's startup counts against the limit.
    const auto deadline = Clock::now() + timeLimit;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        childMain(fds[1], work, timeLimit);
    }
    ::close(fds[1]);

    // With the parent's copy of the write end closed, read returns 0 once the child's end closes,
    // and that ends the loop.
    char buffer[65536];
    qsizetype received = 0;
    bool endOfOutput = false;
    while (!endOfOutput) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The time left is recomputed on each pass, so EINTR and empty wake-ups never extend the
        // deadline.
        if (left.count() <= 0) {
            ::close(fds[0]);
            killAndReap(pid);
            result.status = ChildResult::Status::TimedOut;
            return result;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno != EINTR) {
            ::close(fds[0]);
            killAndReap(pid);
            result.status = ChildResult::Status::Failed;
            return result;
        }
        // A poll timeout or EINTR goes back to the time check, which kills the child once the
        // deadline has passed.
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0) {
            // Any other read error is treated as end of output, and the exit status then decides
            // the result.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            endOfOutput = true;
        } else if (n == 0) {
            endOfOutput = true;
        } else {
            // Checked before onOutput sees the chunk. With a limit of 100 and 90 bytes received, a
            // 20-byte read kills the child and none of those 20 bytes is passed on.
            if (received + n > outputLimit) {
                ::close(fds[0]);
                killAndReap(pid);
                result.status = ChildResult::Status::TooMuchOutput;
                return result;
            }
            received += n;
            if (!onOutput(buffer, qsizetype(n))) {
                ::close(fds[0]);
                killAndReap(pid);
                result.status = ChildResult::Status::Failed;
                return result;
            }
        }
    }
    ::close(fds[0]);

    int status = 0;
    // The same deadline bounds the wait for exit, so a child that closes its pipe but keeps
    // running is killed and reported as TimedOut.
    if (!reapUntil(pid, deadline, status)) {
        killAndReap(pid);
        result.status = ChildResult::Status::TimedOut;
        return result;
    }
    // The signal is checked first, so a child ended by SIGKILL, SIGPIPE or the CPU limit reports
    // Crashed with that signal. A non-zero exit code is Failed.
    if (WIFSIGNALED(status)) {
        result.status = ChildResult::Status::Crashed;
        result.signal = WTERMSIG(status);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.status = ChildResult::Status::Finished;
    } else {
        result.status = ChildResult::Status::Failed;
    }
    return result;
}

} // namespace hr
