#include "monitor_worker.h"

#include "host_port.h"
#include "log_line.h"
#include "log_time.h"
#include "probe.h"
#include "wait_limit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration WAIT_STEP = std::chrono::milliseconds(50);

} // namespace

struct MonitorWorker::State {
    TargetList targets;
    std::vector<QString> names; // "host:port" of each target, for its result lines
    std::shared_ptr<SignalsLink> signals;
    Clock::duration interval{};
    double timeout_s = 0.0;
    std::atomic<bool> stop_requested{false};
    // Of the last cycle, in clock ticks; negative before the first.
    std::atomic<Clock::rep> last_cycle_ticks{-1};

    void run()
    {
        while (!stop_requested) {
            const auto cycle_start = Clock::now();
            for (std::size_t position = 0; position < targets.size(); ++position) {
                if (stop_requested)
                    return;
                TargetStats& target = *targets[position];
                const ProbeResult result = tcp_probe(target.host, target.port, timeout_s);
                target.record(result);
                signals->announce(
                    [&] { return result_line(names[position], result, local_time_of_day()); },
                    static_cast<int>(position));
            }
            // The rest of the interval, if any; a cycle that overran starts the next at once.
            const auto wait_end = cycle_start + interval;
            last_cycle_ticks = (std::max(Clock::now(), wait_end) - cycle_start).count();
            for (auto now = Clock::now(); now < wait_end; now = Clock::now()) {
                if (stop_requested)
                    return;
                std::this_thread::sleep_for(std::min(WAIT_STEP, wait_end - now));
            }
        }
    }
};

MonitorWorker::MonitorWorker(TargetList targets, std::shared_ptr<SignalsLink> signals,
                             double interval_s, double timeout_s)
    : state_(std::make_shared<State>())
{
    state_->targets = std::move(targets);
    for (const auto& target : state_->targets)
        state_->names.push_back(QString::fromStdString(target_name(target->host, target->port)));
    state_->signals = std::move(signals);
    state_->interval = capped_wait(interval_s);
    state_->timeout_s = timeout_s;
}

MonitorWorker::~MonitorWorker()
{
    stop();
}

void MonitorWorker::start()
{
    // The thread owns its share of the state and is never joined: ending the program or
    // dropping this object does not wait for a probe in flight.
    std::thread([state = state_] { state->run(); }).detach();
}

void MonitorWorker::stop()
{
    state_->stop_requested = true;
}

std::optional<Clock::duration> MonitorWorker::last_cycle() const
{
    const Clock::rep ticks = state_->last_cycle_ticks;
    if (ticks < 0)
        return std::nullopt;
    return Clock::duration(ticks);
}

Clock::duration MonitorWorker::interval() const
{
    return state_->interval;
}
