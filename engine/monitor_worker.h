#pragma once

#include "signals.h"
#include "target_stats.h"

#include <QString>
#include <QTime>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Probes every target in turn, once per interval, on a thread of its own, recording each
// result in the target's record and announcing it through the window's Signals.
//
// The thread never keeps the program alive and is never joined: `stop` only asks it to end.
// It holds its records and the link to Signals through shared ownership, so dropping the
// worker object, or closing the window mid-probe, leaves nothing it touches dangling.
class MonitorWorker {
public:
    MonitorWorker(TargetList targets, std::shared_ptr<SignalsLink> signals, double interval_s,
                  double timeout_s);
    // Also asks the thread to end: once the worker object is gone nothing could stop it.
    ~MonitorWorker();

    MonitorWorker(const MonitorWorker&) = delete;
    MonitorWorker& operator=(const MonitorWorker&) = delete;

    // Begins the first cycle at once on a new thread. Called once.
    void start();
    // Asks the thread to end and returns at once. A probe in flight still completes and is
    // announced; nothing follows it.
    void stop();

    // Any thread. How long the last cycle over the list lasted: the interval, or the time its
    // probes took when that was longer, as each target is probed after the one before it.
    // None until the first cycle's probes are done.
    std::optional<std::chrono::steady_clock::duration> last_cycle() const;
    // The interval between the starts of cycles, as given (at most the longest wait).
    std::chrono::steady_clock::duration interval() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
