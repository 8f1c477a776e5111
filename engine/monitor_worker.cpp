#include "monitor_worker.h"

#include "probe.h"

#include <QTime>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto wait_step = std::chrono::milliseconds(50);

QString result_line(const TargetStats& target, const ProbeResult& result)
{
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString where = QStringLiteral("%1:%2").arg(QString::fromStdString(target.host)).arg(target.port);
    if (result.ok)
        return QStringLiteral("[%1] OK    %2  %3ms").arg(time, where, QString::number(*result.ms, 'f', 2));
    return QStringLiteral("[%1] FAIL  %2  %3").arg(time, where, QString::fromStdString(result.reason));
}

} // namespace

struct MonitorWorker::State {
    TargetList targets;
    std::shared_ptr<SignalsLink> signals;
    std::chrono::duration<double> interval;
    double timeout_s;
    std::atomic<bool> stop_requested{false};

    void run()
    {
        while (!stop_requested) {
            const auto cycle_start = Clock::now();
            for (std::size_t idx = 0; idx < targets.size(); ++idx) {
                if (stop_requested)
                    return;
                TargetStats& target = *targets[idx];
                const ProbeResult result = tcp_probe(target.host, target.port, timeout_s);
                target.record(result);
                signals->announce(result_line(target, result), static_cast<int>(idx));
            }
            const auto wait_end = cycle_start + std::chrono::duration_cast<Clock::duration>(interval);
            while (Clock::now() < wait_end) {
                if (stop_requested)
                    return;
                std::this_thread::sleep_for(wait_step);
            }
        }
    }
};

MonitorWorker::MonitorWorker(TargetList targets, std::shared_ptr<SignalsLink> signals,
                             double interval_s, double timeout_s)
    : state_(std::make_shared<State>())
{
    state_->targets = std::move(targets);
    state_->signals = std::move(signals);
    state_->interval = std::chrono::duration<double>(interval_s);
    state_->timeout_s = timeout_s;
}

MonitorWorker::~MonitorWorker() = default;

void MonitorWorker::start()
{
    // The thread owns its share of the state and is never joined: ending the program or
    // dropping this object does not wait for a probe in flight.
    std::thread([state = state_] { state->run(); }).detach();
}

void MonitorWorker::stop()
{
    state_->stop_requested = true;
}
