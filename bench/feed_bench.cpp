// The window alone under a flood of results, without sockets: a stand-in worker thread records
// results into 10,000 records and sends them through the window's Signals as a worker does, at
// 100,000 a second. How much of the GUI thread the window takes, how late its timers get, and
// how old the newest result it shows is.
//
//   feed_bench               60 s, the figures
//   feed_bench --soak MIN    MIN minutes (15 unless told), then the resident memory's growth
//                            over the last five (bench/soak runs this)
#include "activity_log/log_pane.h"
#include "host.h"
#include "log_line.h"
#include "log_time.h"
#include "main_window.h"
#include "measure.h"
#include "monitor_worker.h"
#include "results_feed/results_drawing.h"
#include "signals.h"
#include "stall_watch.h"
#include "startup.h"
#include "support/import_list.h"
#include "support/window_parts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace bench;

namespace {

constexpr int target_count = 10000;
constexpr int results_per_second = 100000;

// Target i is 10.0.x.y:80 (never connected to: the results are made up).
std::string target_address(int i)
{
    return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256);
}

// Sends results for every target in turn, as fast as the pace allows, until stopped: the
// record, then the line and the row through the link, as a worker does.
class StandInWorker {
public:
    StandInWorker(const TargetList& targets, std::shared_ptr<SignalsLink> link,
                  std::atomic<std::int64_t>* announced, const QElapsedTimer& clock)
        : thread_([this, targets, link, announced, &clock] {
              const auto start = Clock::now();
              std::int64_t sent = 0;
              for (std::size_t i = 0; !stop_; i = (i + 1) % targets.size()) {
                  // Paced by the millisecond: a hundred results, then the rest of it.
                  if (sent % (results_per_second / 1000) == 0)
                      std::this_thread::sleep_until(
                          start + std::chrono::microseconds(sent * 1000000 / results_per_second));
                  TargetStats& target = *targets[i];
                  const bool ok = sent % 7 != 0;
                  const ProbeResult result =
                      ok ? ProbeResult{true, 0.05 + static_cast<double>(sent % 100) / 100.0,
                                       reason::ok}
                         : ProbeResult{false, std::nullopt, reason::refused};
                  target.record(result);
                  link->announce(
                      [&] {
                          return result_line(target.host, target.port, result, local_time_of_day());
                      },
                      static_cast<int>(i));
                  announced[i].store(clock.elapsed(), std::memory_order_relaxed);
                  ++sent;
              }
              sent_ = sent;
          })
    {
    }
    ~StandInWorker() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::int64_t sent() const { return sent_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> sent_{0};
    std::thread thread_;
};

int row_of_line(const QString& line)
{
    static const QRegularExpression address(QStringLiteral("10\\.(\\d+)\\.(\\d+)\\.(\\d+):"));
    const QRegularExpressionMatch m = address.match(line);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toInt() * 65536 + m.captured(2).toInt() * 256 + m.captured(3).toInt();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool soak = argc > 1 && std::strcmp(argv[1], "--soak") == 0;
    const int minutes = soak && argc > 2 ? std::atoi(argv[2]) : 15;
    const int seconds = soak ? minutes * 60 : (argc > 1 ? std::atoi(argv[1]) : 60);

    QApplication app(argc, argv);
    apply_application_look(app);
    AnsweredDialogs dialogs;
    MainWindow w(dialogs, resolve_ip);
    w.show();
    std::vector<HostPort> listed;
    for (int i = 0; i < target_count; ++i)
        listed.push_back({target_address(i), 80});
    import_list(w, dialogs, listed);
    QCoreApplication::processEvents();

    // Found once: the bridge workers send through, what draws, and the log.
    Signals* sent_to = bridge(w);
    ResultsDrawing* drawn_by = drawing(w);
    LogPane* log_pane = activity_log(w);
    QElapsedTimer clock;
    clock.start();
    auto announced = std::make_unique<std::atomic<std::int64_t>[]>(target_count);
    std::atomic<std::int64_t> newest_announced{-1};
    QObject::connect(
        sent_to, &Signals::updated, sent_to,
        [&newest_announced, &clock](int) {
            newest_announced.store(clock.elapsed(), std::memory_order_relaxed);
        },
        Qt::DirectConnection);
    std::int64_t newest_in_table = -1;
    QObject::connect(drawn_by, &ResultsDrawing::drawn, drawn_by,
                     [&] { newest_in_table = newest_announced.load(std::memory_order_relaxed); });

    // From the fifth second on: the age of the newest result shown, every 100 ms.
    double table_lag = 0, log_lag = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
        const std::int64_t now = clock.elapsed();
        if (now < 5000)
            return;
        table_lag = std::max(table_lag, static_cast<double>(now - newest_in_table));
        const int row = row_of_line(log_pane->document()->lastBlock().text());
        if (row >= 0 && row < target_count)
            log_lag = std::max(log_lag, static_cast<double>(
                                            now - announced[static_cast<std::size_t>(row)].load()));
    });
    StallWatch stalls;
    // Resident memory each minute, for the soak.
    std::vector<double> resident_by_minute;
    QTimer minute;
    QObject::connect(&minute, &QTimer::timeout, &minute, [&] {
        resident_by_minute.push_back(resident_bytes());
        // The allocator's own view: what the program holds, and what it has freed but the
        // allocator keeps (in every thread's arena).
        const struct mallinfo2 heap = mallinfo2();
        std::printf("minute %zu: resident %.1f MB; heap in use %.1f MB, free in the allocator "
                    "%.1f MB\n",
                    resident_by_minute.size(), resident_by_minute.back() / 1048576.0,
                    static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0,
                    static_cast<double>(heap.fordblks) / 1048576.0);
        std::fflush(stdout);
    });

    const double gui_before = cpu_seconds(RUSAGE_THREAD);
    const double process_before = cpu_seconds(RUSAGE_SELF);
    const LogPane::Tally lines_before = log_pane->tally();
    // The worker is the window's link's second owner, as a real one is.
    const auto link = std::make_shared<SignalsLink>(sent_to);
    StandInWorker worker(records(w), link, announced.get(), clock);
    stalls.start();
    sampler.start(100);
    minute.start(60000);
    QTimer::singleShot(seconds * 1000, &w, [] { QCoreApplication::quit(); });
    QApplication::exec();
    const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
    const double gui = (cpu_seconds(RUSAGE_THREAD) - gui_before) / wall;
    const double process = (cpu_seconds(RUSAGE_SELF) - process_before) / wall;
    link->close();
    worker.stop();
    const LogPane::Tally& lines = log_pane->tally();
    std::printf(
        "%d s (%s): %lld results sent, %.0f a second; the GUI thread took %.3f of a core, "
        "the program %.3f; worst lateness of a 10-ms timer %.1f ms; newest result shown at "
        "most %.0f ms old in the table, %.0f ms in the log; log lines drawn %lld, not shown "
        "%lld\n",
        seconds, load_average().c_str(), static_cast<long long>(worker.sent()),
        static_cast<double>(worker.sent()) / wall, gui, process, stalls.worst_ms(), table_lag,
        log_lag, static_cast<long long>(lines.drawn - lines_before.drawn),
        static_cast<long long>(lines.not_shown - lines_before.not_shown));
    if (soak) {
        const std::size_t n = resident_by_minute.size();
        if (n >= 6) {
            const double growth =
                (resident_by_minute[n - 1] - resident_by_minute[n - 6]) / 1048576.0;
            std::printf("resident memory over the last five minutes: %+.2f MB\n", growth);
            figure("soak_rss_growth_mb_last_5_min", growth);
        } else {
            std::printf("the soak ran too short for five minutes of memory\n");
        }
        return 0;
    }
    figure("feed_gui_thread_cpu_100k", gui);
    figure("feed_ui_stall_ms_100k", stalls.worst_ms());
    figure("feed_lag_ms_100k", std::max(table_lag, log_lag));
    return 0;
}
