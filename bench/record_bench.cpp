// Resident memory one record gains over a long run of successes, beside what a list of the
// same latencies would take.
#include "measure.h"
#include "target_stats.h"

#include <cstdio>
#include <vector>

using namespace bench;

namespace {

constexpr int successes = 10'000'000;
constexpr double mib = 1024.0 * 1024.0;

// A repeatable spread of loopback-like latencies.
double latency(int i)
{
    return 0.02 + static_cast<double>(i % 997) * 0.001;
}

} // namespace

int main()
{
    TargetStats target("127.0.0.1", 1, "127.0.0.1");
    // The first probes fill the history to its bound, which is growth by design.
    for (int i = 0; i < static_cast<int>(TargetStats::HISTORY_CAPACITY); ++i)
        target.record({true, latency(i), reason::ok});

    // The first reading and timing touch pages of their own; keep them out of the growth.
    (void)resident_bytes();
    (void)ms_since(Clock::now());
    double before = resident_bytes();
    const auto start = Clock::now();
    for (int i = 0; i < successes; ++i)
        target.record({true, latency(i), reason::ok});
    const double record_ns = ms_since(start) * 1e6 / successes;
    const double record_mb = (resident_bytes() - before) / mib;
    const MinAvgMax m = target.min_avg_max();

    before = resident_bytes();
    std::vector<double> list;
    for (int i = 0; i < successes; ++i)
        list.push_back(latency(i));
    const double list_mb = (resident_bytes() - before) / mib;

    std::printf("one record over %d successes: %.2f MiB resident growth, %.1f ns a result "
                "(min %.3f, mean %.6f, max %.3f ms)\n",
                successes, record_mb, record_ns, m.min.value_or(0), m.avg.value_or(0),
                m.max.value_or(0));
    std::printf("a list of the same latencies: %.2f MiB, %.3f MiB a million (middle %.3f ms)\n",
                list_mb, list_mb / (successes / 1e6), list[list.size() / 2]);
    figure("record_mb_per_million", record_mb / (successes / 1e6));
    return 0;
}
