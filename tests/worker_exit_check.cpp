// Quits the event loop while a worker is inside a two-second probe and returns from main at
// once, as the program does when its window closes; the process must then end without
// waiting for the probe. The sanitizers watch what the worker touches meanwhile: the
// listener closes with main, so the worker's probe ends while the process is exiting.

#include "monitor_worker.h"
#include "support/loopback.h"
#include "support/recorder.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto started = std::chrono::steady_clock::now();

// Registered before anything else, so it runs after every later exit handler and static
// destructor (Qt's included), and before the sanitizers' own teardown, which is not ours
// to time.
void check_exit_time()
{
    const auto spent = std::chrono::steady_clock::now() - started;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count();
    if (ms > 1000) {
        std::fprintf(stderr, "ending the program took %lld ms\n", static_cast<long long>(ms));
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(check_exit_time);
    const DroppingListener dropping;
    QCoreApplication app(argc, argv);

    auto* signals = new Signals(&app);
    const Recorder recorder(*signals);
    auto link = std::make_shared<SignalsLink>(signals);
    auto target = std::make_shared<TargetStats>("127.0.0.1", dropping.port(), std::nullopt);
    MonitorWorker worker(TargetList{target}, link, 1.0, 2.0);
    worker.start();

    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    const int code = QCoreApplication::exec();

    // The window's part on closing.
    link->close();
    worker.stop();

    const TargetStats::Snapshot stats = target->snapshot();
    if (!recorder.events.isEmpty() || stats.ok + stats.fail != 0) {
        std::fprintf(stderr, "the probe was no longer in flight when the loop quit\n");
        return 1;
    }
    return code;
}
