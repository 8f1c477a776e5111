#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// How often the live views draw what waits for them. Results can arrive far faster than a
// screen shows them; a view keeps only the latest state and draws it at most this often, so
// its work per second is bounded by its own size, not by the probe rate.
inline constexpr std::chrono::milliseconds DRAW_PERIOD(50);

// When a view draws what waits for it: once, `DRAW_PERIOD` after the first thing is queued.
// Whatever arrives meanwhile is drawn by that same call.
class DrainSchedule {
public:
    // `drain` draws everything waiting. `owner` holds the schedule.
    DrainSchedule(QObject* owner, std::function<void()> drain);

    // Asks for a drawing at the end of the current period, unless one is already asked for.
    void request();

private:
    QObject* owner_;
    std::function<void()> drain_;
    bool requested_ = false;
};
