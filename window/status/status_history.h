#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>

// A point in time as the window keeps it: the wall clock, to show it as a time of day, and a
// monotonic clock, to measure from it, so that setting the system clock never gives a
// negative or a false duration.
struct Moment {
    std::chrono::system_clock::time_point wall;
    std::chrono::steady_clock::time_point steady;

    static Moment now();
};

// One target's status over the window's life: since when it has had its present status, how
// often it went OFFLINE and for how long in all. It changes only when the status does, so it
// costs nothing per result. Stopping and starting the monitor leave it as it is.
class StatusHistory {
public:
    using Duration = std::chrono::steady_clock::duration;

    // Takes the status of a result drawn `at`. Returns whether it changed the status; the
    // first result does.
    bool change_to(bool online, const Moment& at);

    bool has_result() const { return has_result_; }
    bool online() const { return online_; }
    // When the present status began: the result that brought it. Only with a result.
    const Moment& since() const { return since_; }
    // How many times it went OFFLINE, a first result OFFLINE included.
    int times_down() const { return times_down_; }
    // Time spent OFFLINE up to `now`, the present outage included.
    Duration time_down(std::chrono::steady_clock::time_point now) const;
    // How long the present status has lasted at `now`.
    Duration in_status(std::chrono::steady_clock::time_point now) const;

private:
    bool has_result_ = false;
    bool online_ = false;
    Moment since_{};
    int times_down_ = 0;
    Duration down_before_{}; // the outages that ended
};

// A duration, short and human, to the second: "48 s", "5 min 12 s", "2 h 03 min", "3 d 04 h".
// Less than a second is "0 s".
QString duration_text(std::chrono::seconds duration);

// A time as the log shows it, "14:03:09", with the date in front when it is not `today`:
// "2026-12-15 14:03:09".
QString moment_text(const QDateTime& local, const QDate& today);

// What the Status cell tells of its history, for its tooltip and screen readers:
// "OFFLINE since 14:03:09 (5 min 12 s), REFUSED. Down 3 times, 7 min 40 s in all." or
// "ONLINE since 14:03:09 (48 s). Never down." `reason` is the reason word when OFFLINE.
QString status_history_text(const StatusHistory& history, const QString& reason, const Moment& now);
