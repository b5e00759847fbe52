#pragma once

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kzp::test {

// How long a crash test lets its child work before the next kill: a random time, so the kills land
// at varied points, plus a wait that grows while rounds add nothing (on a busy machine the child may
// not reach its first commit within the random time alone).
class KillDelay {
public:
    KillDelay(unsigned seed, useconds_t least, useconds_t spread) : m_random(seed), m_least(least), m_spread(spread) {}

    useconds_t next() { return m_least + m_patience + useconds_t(m_random() % m_spread); }
    // After each round: did the child get further than in the round before?
    void progressed(bool yes) { m_patience = yes ? 0 : std::min<useconds_t>(2 * m_patience + m_least + 20000, 2000000); }

private:
    std::mt19937 m_random;
    useconds_t m_least;
    useconds_t m_spread;
    useconds_t m_patience = 0;
};

// Runs the work in a child process, kills the child after `after` microseconds and waits for it:
// the child's wait status, or -1 when no child could be started.
template <typename Work>
int runAndKill(const Work& work, useconds_t after)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        work();
        _exit(0);
    }
    usleep(after);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// The child was killed before it ended by itself.
inline bool killed(int status)
{
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace kzp::test
