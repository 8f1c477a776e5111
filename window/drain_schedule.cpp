#include "drain_schedule.h"

#include <QTimer>

DrainSchedule::DrainSchedule(QObject* owner, std::function<bool()> drain)
    : owner_(owner), drain_(std::move(drain))
{
}

void DrainSchedule::request(std::chrono::milliseconds delay)
{
    if (requested_)
        return;
    requested_ = true;
    // Timed on the owner, so that nothing runs once it is gone.
    QTimer::singleShot(delay, owner_, [this] {
        requested_ = false;
        if (drain_())
            request(std::chrono::milliseconds(0));
    });
}
