#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The notifier's time: what time it is, and one wake-up at a time to come. The window's runs
// on the steady clock and the event loop; one moved on by hand lets the spacing of
// notifications be shown without waiting for it.
class NoticeClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~NoticeClock() = default;

    virtual time_point now() const = 0;
    // Calls `wake` once, on the calling thread's event loop, when `at` has come (at once if it
    // has), in place of any wake-up asked for before.
    virtual void wake_at(time_point at, std::function<void()> wake) = 0;
    // Drops the wake-up asked for, if any.
    virtual void cancel() = 0;
};

// The steady clock, waking through a timer on the calling thread.
std::unique_ptr<NoticeClock> steady_notice_clock();
