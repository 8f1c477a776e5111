#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// When a view draws what waits for it: a while after the first thing is queued, then at once
// again for as long as a batch leaves something behind, so that the event loop's timers, input
// and painting run between batches.
class DrainSchedule {
public:
    // `drain` draws one batch and says whether anything is left. `owner` holds the schedule.
    DrainSchedule(QObject* owner, std::function<bool()> drain);

    // Asks for a batch after `delay`, unless one is already asked for.
    void request(std::chrono::milliseconds delay);

private:
    QObject* owner_;
    std::function<bool()> drain_;
    bool requested_ = false;
};
