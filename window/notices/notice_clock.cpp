#include "notices/notice_clock.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

class SteadyNoticeClock final : public NoticeClock {
public:
    SteadyNoticeClock()
    {
        timer_.setSingleShot(true);
        // A coarse timer may fire a little early, and the notifier's spacing is a promise.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { std::exchange(wake_, {})(); });
    }

    time_point now() const override { return std::chrono::steady_clock::now(); }

    void wake_at(time_point at, std::function<void()> wake) override
    {
        wake_ = std::move(wake);
        // Rounded up: never a millisecond before `at`.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - now());
        timer_.start(std::max(wait, std::chrono::milliseconds::zero()));
    }

    void cancel() override
    {
        timer_.stop();
        wake_ = {};
    }

private:
    QTimer timer_;
    std::function<void()> wake_;
};

} // namespace

std::unique_ptr<NoticeClock> steady_notice_clock()
{
    return std::make_unique<SteadyNoticeClock>();
}
