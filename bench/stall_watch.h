#pragma once

// How late the GUI thread gets: a 10-ms timer that notes how far past its time each tick
// fires, the worst of them and when it came, and how many came more than 50 ms late.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace bench {

class StallWatch {
public:
    StallWatch()
    {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, &ticker_, [this] {
            const double late = static_cast<double>(since_tick_.nsecsElapsed()) / 1e6 - 10.0;
            if (late > worst_ms_) {
                worst_ms_ = late;
                worst_at_s_ = static_cast<double>(since_start_.elapsed()) / 1e3;
            }
            if (late > 50)
                ++late_ticks_;
            since_tick_.start();
        });
    }

    void start()
    {
        since_start_.start();
        since_tick_.start();
        ticker_.start();
    }
    void stop() { ticker_.stop(); }

    double worst_ms() const { return worst_ms_; }
    // Seconds from start() to the worst tick: the first drawings, or the run's steady state.
    double worst_at_s() const { return worst_at_s_; }
    int late_ticks() const { return late_ticks_; }

private:
    QTimer ticker_;
    QElapsedTimer since_start_;
    QElapsedTimer since_tick_;
    double worst_ms_ = 0;
    double worst_at_s_ = 0;
    int late_ticks_ = 0;
};

} // namespace bench
