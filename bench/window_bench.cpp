// The window's costs as the run grows: a row update after a million probes, a log line once
// the log holds 100,000, the memory each kept line takes, and how late the GUI thread gets
// while 1,000 targets are monitored.
#include "cores.h"
#include "measure.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <fstream>

using namespace bench;

namespace {

double resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Microseconds per line for `lines` lines, each followed by the event processing that the
// real program does between two arriving lines.
double append_cost_us(MainWindow& w, int lines, int first)
{
    const auto start = Clock::now();
    for (int i = 0; i < lines; ++i) {
        w.append_log(QStringLiteral("[12:00:00] OK    127.0.0.1:%1  0.%2ms")
                         .arg(first + i)
                         .arg(i % 100, 2, 10, QLatin1Char('0')));
        QCoreApplication::processEvents();
    }
    return ms_since(start) * 1000.0 / lines;
}

void log_figures()
{
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    const double before = resident_bytes();
    for (int i = 0; i < 100000; ++i)
        w.append_log(QStringLiteral("[12:00:00] FAIL  127.0.0.1:%1  REFUSED").arg(i));
    QCoreApplication::processEvents();
    const double after = resident_bytes();

    // Each round times 500 lines into a fresh log and 500 more into the full one, both on the
    // round's core.
    std::vector<double> empty_cost, full_cost, ratios;
    {
        const CoreRounds rounds;
        for (int round = 0; round < 4 * static_cast<int>(rounds.cores().size()); ++round) {
            rounds.pin_for(round);
            MainWindow fresh;
            fresh.show();
            QCoreApplication::processEvents();
            empty_cost.push_back(append_cost_us(fresh, 500, 0));
            full_cost.push_back(append_cost_us(w, 500, 100000 + round * 500));
            ratios.push_back(full_cost.back() / empty_cost.back());
        }
    }
    std::printf("append_log: %.2f us/line when empty, %.2f us/line at 100,000 lines\n",
                median(empty_cost), median(full_cost));
    figure("log_append_growth", median(ratios));
    figure("log_bytes_per_line", (after - before) / 100000.0);
}

// What a burst of results costs the GUI thread: 1,000 lines and row updates handled back to
// back, the way queued results arrive after a fast cycle.
void burst_detail()
{
    MainWindow w;
    w.show();
    for (int port = 1; port <= 1000; ++port)
        w.append_target("127.0.0.1", port);
    QCoreApplication::processEvents();
    auto start = Clock::now();
    for (int i = 0; i < 1000; ++i)
        w.append_log(QStringLiteral("[12:00:00] OK    127.0.0.1:%1  0.05ms").arg(i));
    const double log_ms = ms_since(start);
    start = Clock::now();
    QCoreApplication::processEvents();
    const double log_paint_ms = ms_since(start);
    start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        w.target_list()[static_cast<std::size_t>(i)]->record({true, 0.05, reason::ok});
        w.draw_row(i);
    }
    const double rows_ms = ms_since(start);
    start = Clock::now();
    QCoreApplication::processEvents();
    std::printf("burst of 1,000: log lines %.1f ms (+%.1f ms to paint), row updates %.1f ms (+%.1f "
                "ms to paint)\n",
                log_ms, log_paint_ms, rows_ms, ms_since(start));
}

void row_update_figure()
{
    MainWindow w;
    w.show();
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    const TargetList& targets = w.target_list();
    for (int i = 0; i < 1000000; ++i)
        targets[0]->record(i % 5 ? ProbeResult{true, 1.0 + i % 97, reason::ok}
                                 : ProbeResult{false, std::nullopt, reason::timeout});
    for (int i = 0; i < 10; ++i)
        targets[1]->record(i % 5 ? ProbeResult{true, 1.0 + i % 97, reason::ok}
                                 : ProbeResult{false, std::nullopt, reason::timeout});
    // Neither row is the current one, so neither update also redraws the chart.
    w.table->setCurrentItem(nullptr);
    QCoreApplication::processEvents();
    std::vector<double> big, small;
    for (int round = 0; round < 2000; ++round) {
        auto start = Clock::now();
        w.draw_row(0);
        big.push_back(ms_since(start));
        start = Clock::now();
        w.draw_row(1);
        small.push_back(ms_since(start));
    }
    std::printf("draw_row: %.2f us at 1,000,000 probes, %.2f us at 10\n", median(big) * 1000,
                median(small) * 1000);
    figure("row_update_growth", median(big) / median(small));
}

void ui_stall_figure()
{
    AcceptingListeners listeners(1000);
    MainWindow w;
    w.show();
    for (const int port : listeners.ports())
        w.append_target("127.0.0.1", port);
    w.in_interval->setValue(1);
    w.in_timeout->setValue(1);

    double worst = 0;
    QElapsedTimer since_last;
    int late_ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const double late = static_cast<double>(since_last.nsecsElapsed()) / 1e6 - 10.0;
        worst = std::max(worst, late);
        if (late > 50)
            ++late_ticks;
        since_last.start();
    });
    w.start_monitor();
    since_last.start();
    ticker.start();
    QTimer::singleShot(30000, &w, [] { QCoreApplication::quit(); });
    QApplication::exec();
    w.stop_monitor();
    std::int64_t probes = 0;
    for (const auto& t : w.target_list())
        probes += t->ok() + t->fail();
    std::printf("ui stall: %lld probes, worst lateness of a 10-ms timer %.2f ms, %d ticks over "
                "50 ms late\n",
                static_cast<long long>(probes), worst, late_ticks);
    figure("ui_stall_ms_1000", worst);
}

} // namespace

int main(int argc, char* argv[])
{
    raise_fd_limit();
    QApplication app(argc, argv);
    apply_application_look(app);
    burst_detail();
    log_figures();
    row_update_figure();
    ui_stall_figure();
    return 0;
}
