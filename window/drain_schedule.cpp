#include "drain_schedule.h"

#include <QTimer>

DrainSchedule::DrainSchedule(QObject* owner, std::function<void()> drain)
    : owner_(owner), drain_(std::move(drain))
{
}

void DrainSchedule::request()
{
    if (requested_)
        return;
    requested_ = true;
    // Timed on the owner, so that nothing runs once it is gone.
    QTimer::singleShot(DRAW_PERIOD, owner_, [this] {
        requested_ = false;
        drain_();
    });
}
