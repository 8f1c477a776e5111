// One monitor cycle over 1,000 listening loopback targets against the sum of reference
// connects to the same 1,000, measured in rounds that run both on one core.
#include "cores.h"
#include "measure.h"
#include "monitor_worker.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

using namespace bench;

namespace {

constexpr int target_count = 1000;

double one_worker_cycle(const TargetList& targets)
{
    Signals signals;
    std::mutex mutex;
    std::condition_variable done;
    int updates = 0;
    Clock::time_point finished;
    QObject::connect(
        &signals, &Signals::updated, &signals,
        [&](int) {
            const std::lock_guard lock(mutex);
            if (++updates == target_count) {
                finished = Clock::now();
                done.notify_one();
            }
        },
        Qt::DirectConnection);
    auto link = std::make_shared<SignalsLink>(&signals);
    // A long interval: the worker sits in its wait after the first cycle until stopped.
    MonitorWorker worker(targets, link, 60.0, 1.0);
    const auto start = Clock::now();
    worker.start();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return updates == target_count; });
    lock.unlock();
    worker.stop();
    link->close();
    return std::chrono::duration<double, std::milli>(finished - start).count();
}

double reference_cycle(const std::vector<sockaddr_in>& addresses)
{
    double sum = 0;
    for (const sockaddr_in& a : addresses)
        sum += reference_connect(a);
    return sum;
}

} // namespace

int main()
{
    raise_fd_limit();
    AcceptingListeners listeners(target_count);
    TargetList targets;
    std::vector<sockaddr_in> addresses;
    for (const int port : listeners.ports()) {
        targets.push_back(std::make_shared<TargetStats>("127.0.0.1", port, "127.0.0.1"));
        addresses.push_back(loopback_address("127.0.0.1", port));
    }
    one_worker_cycle(targets); // warm up
    reference_cycle(addresses);
    // The listeners' threads stay free to run anywhere, like a peer on the network; the
    // worker's thread inherits the round's core from the thread that starts it.
    std::vector<double> cycles, references, ratios;
    {
        const CoreRounds rounds;
        for (int round = 0; round < 10 * static_cast<int>(rounds.cores().size()); ++round) {
            rounds.pin_for(round);
            cycles.push_back(one_worker_cycle(targets));
            references.push_back(reference_cycle(addresses));
            ratios.push_back(cycles.back() / references.back());
        }
    }
    std::printf("worker cycle median %.2f ms, reference sum median %.2f ms\n", median(cycles),
                median(references));
    for (const auto& t : targets)
        if (t->snapshot().fail != 0) {
            std::printf("a target failed: %s\n", t->last_reason().c_str());
            return 1;
        }
    figure("cycle_ratio_1000", median(ratios));
    return 0;
}
