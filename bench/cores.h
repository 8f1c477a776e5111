#pragma once
// The cores of a shared machine can differ widely in speed for seconds at a time (one may be
// busy with the host's interrupts), and the scheduler moves threads between them. A ratio
// of two timings is only fair when both ran on the same core, so the benchmarks pin each
// round to one core and let the rounds take the cores in turn.

#include <sched.h>

#include <vector>

namespace bench {

class CoreRounds {
public:
    CoreRounds()
    {
        CPU_ZERO(&allowed_);
        sched_getaffinity(0, sizeof allowed_, &allowed_);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed_))
                cores_.push_back(cpu);
    }
    ~CoreRounds() { sched_setaffinity(0, sizeof allowed_, &allowed_); }
    CoreRounds(const CoreRounds&) = delete;
    CoreRounds& operator=(const CoreRounds&) = delete;

    const std::vector<int>& cores() const { return cores_; }

    // Pins the calling thread, and the threads and processes it starts from now on, to the
    // core whose turn `round` is; returns that core.
    int pin_for(int round) const
    {
        const int cpu = cores_[static_cast<std::size_t>(round) % cores_.size()];
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return cpu;
    }

private:
    cpu_set_t allowed_;
    std::vector<int> cores_;
};

} // namespace bench
