#pragma once

#include <chrono>
#include <cstddef>

// The pace at which the activity log shows lines: what a person can read, not every result.
// Over time at most LINES_PER_SECOND lines a second are shown (with room for a burst of
// LINES_IN_A_BURST), and at most LINES_PER_DRAWING in one drawing. When more wait than that,
// the oldest are skipped and counted, and one note in their place says how many.
//
// No widget: it decides how many of the waiting lines to skip and to show, and the log draws
// what it is handed.
class LogPace {
public:
    using Clock = std::chrono::steady_clock;

    // A list of 1,000 targets probed every second has every line shown.
    static constexpr std::size_t LINES_PER_SECOND = 1200;
    static constexpr std::size_t LINES_IN_A_BURST = 1500;
    static constexpr std::size_t LINES_PER_DRAWING = 300;

    // What one drawing does with the lines waiting, oldest first.
    struct Share {
        std::size_t skipped = 0; // the oldest, never to be shown
        std::size_t shown = 0;   // the ones after them, to be drawn now; the rest wait
        std::size_t noted = 0;   // lines not shown, dropped or skipped, to note before them
    };

    explicit LogPace(Clock::time_point start = Clock::now()) : allowance_at_(start) {}

    // Of `waiting` lines at `now`, sent after `dropped` lines that were dropped unseen: which
    // to skip and which to show. `own_lines` lines the window writes follow them in the same
    // drawing; those are always shown, and everything waiting before them is shown or skipped
    // now, so that they keep their place.
    Share share(std::size_t waiting, std::size_t dropped, std::size_t own_lines,
                Clock::time_point now);

private:
    double allowance_ = LINES_IN_A_BURST;
    Clock::time_point allowance_at_;
};
