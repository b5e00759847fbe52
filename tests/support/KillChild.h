#pragma once

#include <algorithm>
#include <csignal>
#include <poll.h>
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

// A child tells its parent how far its work has got, a byte for each stage it begins, so that a kill
// can be aimed at a stage however fast or loaded the machine is.
class Stages {
public:
    Stages()
    {
        if (pipe(m_fds) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~Stages()
    {
        for (int fd : m_fds)
            if (fd >= 0)
                close(fd);
    }
    Stages(const Stages&) = delete;
    Stages& operator=(const Stages&) = delete;

    // In the child: the stage begins now.
    void reached(char stage) const
    {
        if (m_fds[1] >= 0 && write(m_fds[1], &stage, 1) != 1) {
        }
    }

    // In the parent: waits until the child begins the stage (true), ends, or the time runs out.
    bool waitFor(char stage, int timeoutMs = 120000) const
    {
        pollfd in{m_fds[0], POLLIN, 0};
        for (;;) {
            if (poll(&in, 1, timeoutMs) <= 0)
                return false;
            char got = 0;
            if (read(m_fds[0], &got, 1) != 1)
                return false;
            if (got == stage)
                return true;
        }
    }

private:
    int m_fds[2];
};

// Runs the work in a child process (it reports its stages on `stages`), waits until the child
// begins `stage`, kills it `after` microseconds later and waits for it: the child's wait status, or
// -1 when no child could be started.
template <typename Work>
int runAndKillIn(const Work& work, char stage, useconds_t after)
{
    Stages stages;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        work(stages);
        _exit(0);
    }
    stages.waitFor(stage);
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
