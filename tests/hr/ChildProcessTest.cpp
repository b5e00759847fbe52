/*
 * Checks hr::runInChild, which runs a callable in a child process with a descriptor for its
 * answer, a time limit and an output byte limit. It returns a ChildResult holding a status, the
 * output and, after a crash, the signal. The first test starts one child for each way a child can
 * end and times each call. The second sends an answer exactly as long as the limit.
 */
#include "hr/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace std::chrono_literals;
using hr::ChildResult;

namespace {

struct Case
{
    const char* name;
    // Receives the descriptor the child writes its answer to; returning false is reported as
    // Failed, as the refuses case shows.
    std::function<bool(int)> work;
    ChildResult::Status expected;
};

} // namespace

// A child that misbehaves in any way is stopped and reported; the caller always gets control back
// shortly after the time limit.
TEST(ChildProcess, EveryWayAChildEndsIsReported)
{
    const Case cases[] = {
        {"answers", [](int fd) { return hr::writeAll(fd, "abc", 3); }, ChildResult::Status::Finished},
        {"refuses", [](int) { return false; }, ChildResult::Status::Failed},
        {"throws", [](int) -> bool { throw 1; }, ChildResult::Status::Failed},
        // The default action, so that a sanitizer's own handler (which reports and exits) does not
        // turn the crash into an ordinary exit.
        {"crashes", [](int) { std::signal(SIGSEGV, SIG_DFL); std::raise(SIGSEGV); return true; },
         ChildResult::Status::Crashed},
        {"loops forever", [](int) { for (volatile bool f = true; f;) {} return true; }, ChildResult::Status::TimedOut},
        {"sleeps silently", [](int) { for (;;) pause(); return true; }, ChildResult::Status::TimedOut},
        {"closes its output and hangs", [](int fd) { ::close(fd); for (;;) pause(); return true; },
         ChildResult::Status::TimedOut},
        {"floods its output",
         [](int fd) { char b[4096]; std::memset(b, 'x', sizeof b); for (;;) if (!hr::writeAll(fd, b, sizeof b)) return false; },
         ChildResult::Status::TooMuchOutput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        // The limits are 400 ms and 1 << 20 = 1,048,576 bytes of output, which the flooding child
        // passes after 256 blocks of 4096 bytes.
        const ChildResult r = hr::runInChild(c.work, 400ms, 1 << 20);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.status, c.expected);
        // 1500 ms leaves room to stop and collect a child after the 400 ms limit, yet catches a
        // call that keeps waiting on a hung child.
        EXPECT_LT(elapsed, 1500ms);
        if (c.expected == ChildResult::Status::Finished) {
            EXPECT_EQ(r.output, QByteArray("abc"));
        }
        if (c.expected == ChildResult::Status::Crashed) {
            EXPECT_EQ(r.signal, SIGSEGV);
        }
    }
}

TEST(ChildProcess, LargeAnswerWithinTheLimitArrivesWhole)
{
    const qsizetype size = 3 * 1000 * 1000 + 7;
    // The output limit passed is exactly size, 3,000,007 bytes, so an answer that fills it to the
    // last byte must still end as Finished.
    const ChildResult r = hr::runInChild(
        [size](int fd) {
            QByteArray b(size, '\0');
            for (qsizetype i = 0; i < size; ++i)
                b[i] = char(i * 31);
            return hr::writeAll(fd, b.constData(), size_t(b.size()));
        },
        5s, size);
    ASSERT_EQ(r.status, ChildResult::Status::Finished);
    ASSERT_EQ(r.output.size(), size);
    // Samples every 99991st byte, 31 positions from 0 to 2,999,730, against the pattern char(i *
    // 31) that the child wrote.
    for (qsizetype i = 0; i < size; i += 99991)
        ASSERT_EQ(r.output[i], char(i * 31));
}
