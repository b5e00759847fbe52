#pragma once

#include <algorithm>
#include <random>
#include <sys/types.h>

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

} // namespace kzp::test
