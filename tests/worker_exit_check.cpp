// Quits the event loop while a worker is inside a two-second probe and returns from main at
// once, as the program does when its window closes. ctest bounds the whole run well below
// the probe's two seconds; the sanitizers watch what the worker touches meanwhile.

#include "monitor_worker.h"
#include "support/loopback.h"
#include "support/recorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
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

    if (!recorder.events.isEmpty() || target->ok() + target->fail() != 0) {
        std::fprintf(stderr, "the probe was no longer in flight when the loop quit\n");
        return 1;
    }
    if (clock.elapsed() > 1000) {
        std::fprintf(stderr, "quitting took %lld ms\n", static_cast<long long>(clock.elapsed()));
        return 1;
    }
    return code;
}
