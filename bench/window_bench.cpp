// The window's costs as the run grows: a row update after a million probes, a log line once
// the log is full, the memory the log keeps, and how late the GUI thread gets and how much
// CPU the program takes while 1,000 targets are monitored.
#include "activity_log/log_pane.h"
#include "cores.h"
#include "host.h"
#include "latency_chart/latency_chart.h"
#include "main_window.h"
#include "measure.h"
#include "results_feed/results_drawing.h"
#include "results_table/results_table.h"
#include "signals.h"
#include "stall_watch.h"
#include "startup.h"
#include "support/import_list.h"
#include "support/widgets.h"
#include "support/window_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <sys/resource.h>

using namespace bench;

namespace {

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
    // Memory per kept line, over a log filled to its bound; then on to 100,000 lines, so that
    // the rounds below add lines to a log that has long been dropping its oldest.
    const double before = resident_bytes();
    for (int i = 0; i < LogPane::LOG_LINES_KEPT; ++i)
        w.append_log(QStringLiteral("[12:00:00] FAIL  127.0.0.1:%1  REFUSED").arg(i));
    QCoreApplication::processEvents();
    const double after = resident_bytes();
    for (int i = LogPane::LOG_LINES_KEPT; i < 100000; ++i)
        w.append_log(QStringLiteral("[12:00:00] FAIL  127.0.0.1:%1  REFUSED").arg(i));
    QCoreApplication::processEvents();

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
    std::printf("append_log: %.2f us/line when empty, %.2f us/line after 100,000 lines\n",
                median(empty_cost), median(full_cost));
    figure("log_append_growth", median(ratios));
    figure("log_bytes_per_line", (after - before) / LogPane::LOG_LINES_KEPT);
}

// What a burst of results costs the GUI thread: 1,000 lines and row updates handled back to
// back, the way queued results arrive after a fast cycle.
void burst_detail()
{
    AnsweredDialogs dialogs;
    MainWindow w(dialogs, resolve_ip);
    w.show();
    std::vector<HostPort> listed;
    for (int port = 1; port <= 1000; ++port)
        listed.push_back({"127.0.0.1", port});
    import_list(w, dialogs, listed);
    QCoreApplication::processEvents();
    const TargetList& targets = records(w);
    Signals* sent_to = bridge(w);
    ResultsDrawing* drawn_by = drawing(w);
    auto start = Clock::now();
    for (int i = 0; i < 1000; ++i)
        w.append_log(QStringLiteral("[12:00:00] OK    127.0.0.1:%1  0.05ms").arg(i));
    const double log_ms = ms_since(start);
    start = Clock::now();
    QCoreApplication::processEvents();
    const double log_paint_ms = ms_since(start);
    start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        targets[static_cast<std::size_t>(i)]->record({true, 0.05, reason::ok});
        Q_EMIT sent_to->updated(i); // as a worker announces it, then drawn at once
        drawn_by->draw_now();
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
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 2);
    const TargetList& targets = records(w);
    for (int i = 0; i < 1000000; ++i)
        targets[0]->record(i % 5 ? ProbeResult{true, 1.0 + i % 97, reason::ok}
                                 : ProbeResult{false, std::nullopt, reason::timeout});
    for (int i = 0; i < 10; ++i)
        targets[1]->record(i % 5 ? ProbeResult{true, 1.0 + i % 97, reason::ok}
                                 : ProbeResult{false, std::nullopt, reason::timeout});
    // Neither row is the current one, so neither update also redraws the chart.
    ResultsTable* table = results_table(w);
    table->setCurrentItem(nullptr);
    QCoreApplication::processEvents();
    Signals* sent_to = bridge(w);
    ResultsDrawing* drawn_by = drawing(w);
    // A drawn row is read from its record when it is shown: timed to the text of its cells.
    const auto draw_and_read = [&](int row) {
        Q_EMIT sent_to->updated(row);
        drawn_by->draw_now();
        for (int column = 1; column < table->columnCount(); ++column)
            (void)table->item(row, column)->text();
    };
    std::vector<double> big, small;
    for (int round = 0; round < 2000; ++round) {
        auto start = Clock::now();
        draw_and_read(0);
        big.push_back(ms_since(start));
        start = Clock::now();
        draw_and_read(1);
        small.push_back(ms_since(start));
    }
    std::printf("draw_row: %.2f us at 1,000,000 probes, %.2f us at 10\n", median(big) * 1000,
                median(small) * 1000);
    figure("row_update_growth", median(big) / median(small));
}

// A shown window with every port as a loopback target, probed every second with a 1-s
// time-out once started.
struct LoopbackWindow {
    explicit LoopbackWindow(const std::vector<int>& ports)
    {
        w.show();
        std::vector<HostPort> listed;
        for (const int port : ports)
            listed.push_back({"127.0.0.1", port});
        import_list(w, dialogs, listed);
        spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
        spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);
    }

    void start() { button(w, QStringLiteral("Start monitoring"))->click(); }
    void stop() { button(w, QStringLiteral("Stop"))->click(); }

    AnsweredDialogs dialogs;
    MainWindow w{dialogs, resolve_ip};
};

void ui_stall_figure(const std::vector<int>& ports)
{
    LoopbackWindow loopback(ports);
    MainWindow& w = loopback.w;

    StallWatch stalls;
    loopback.start();
    stalls.start();
    QTimer::singleShot(30000, &w, [] { QCoreApplication::quit(); });
    QApplication::exec();
    loopback.stop();
    std::int64_t probes = 0;
    for (const auto& t : records(w)) {
        const TargetStats::Snapshot stats = t->snapshot();
        probes += stats.ok + stats.fail;
    }
    const LogPane::Tally& lines = activity_log(w)->tally();
    std::printf("ui stall (%s): %lld probes, worst lateness of a 10-ms timer %.2f ms, %d ticks "
                "over 50 ms late; log lines drawn %lld, not shown %lld\n",
                load_average().c_str(), static_cast<long long>(probes), stalls.worst_ms(),
                stalls.late_ticks(), static_cast<long long>(lines.drawn),
                static_cast<long long>(lines.not_shown));
    figure("log_lines_not_shown_1000", static_cast<double>(lines.not_shown));
    figure("ui_stall_ms_1000", stalls.worst_ms());
}

// The program's CPU time (window and worker; the listeners run in another process) over the
// wall time of 30 s of monitoring 1,000 targets every second.
void gui_cpu_figure(const std::vector<int>& ports)
{
    LoopbackWindow loopback(ports);
    MainWindow& w = loopback.w;
    QCoreApplication::processEvents();

    const double process_before = cpu_seconds(RUSAGE_SELF);
    const double gui_before = cpu_seconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    loopback.start();
    QTimer::singleShot(30000, &w, [] { QCoreApplication::quit(); });
    QApplication::exec();
    loopback.stop();
    const double wall = ms_since(start) / 1000.0;
    const double process = cpu_seconds(RUSAGE_SELF) - process_before;
    const double gui = cpu_seconds(RUSAGE_THREAD) - gui_before;
    std::printf("cpu while monitoring 1,000 targets (%s): %.2f s of %.2f s wall, %.2f s of it on "
                "the GUI thread\n",
                load_average().c_str(), process, wall, gui);
    figure("gui_cpu_1000", process / wall);
    figure("gui_thread_cpu_1000", gui / wall);
}

// Sends `count` result lines through the window's Signals, the way workers do, in chunks the
// size of a cycle, letting the window draw each chunk before the next.
void send_log_lines(MainWindow& w, int count, int first)
{
    constexpr int chunk = 1000;
    Signals* sent_to = bridge(w);
    const QTextDocument* shown = activity_log(w)->document();
    for (int done = 0; done < count;) {
        const int n = std::min(chunk, count - done);
        QString last;
        for (int i = 0; i < n; ++i) {
            last = QStringLiteral("[12:00:00] FAIL  127.0.0.1:%1  REFUSED").arg(first + done + i);
            Q_EMIT sent_to->log(last);
        }
        done += n;
        while (!shown->lastBlock().text().endsWith(last))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Memory the log keeps once it is full: RSS growth over 1,000,000 further lines.
void log_rss_figure()
{
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    const int bound = LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP;
    send_log_lines(w, bound, 0);
    QCoreApplication::processEvents();
    const double before = resident_bytes();
    const auto start = Clock::now();
    constexpr int lines = 1000000;
    send_log_lines(w, lines, 1000000);
    QCoreApplication::processEvents();
    std::printf("log at its bound of %d lines: %.2f s for %d lines sent through Signals, %lld "
                "drawn, %d kept\n",
                bound, ms_since(start) / 1000.0, lines,
                static_cast<long long>(activity_log(w)->tally().drawn),
                activity_log(w)->document()->blockCount());
    figure("log_rss_growth_mb", (resident_bytes() - before) / (1024.0 * 1024.0));
}

// What one log line costs the GUI thread, all told (taking it, laying it out, painting, the
// events around it): lines sent through Signals as a list of 1,000 targets probed every second
// sends them, a cycle's 1,000 at once, into a log long at its bound, for 10 s.
void log_line_figure()
{
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP; ++i)
        w.append_log(QStringLiteral("[12:00:00] FAIL  127.0.0.1:%1  REFUSED").arg(i));
    QTest::qWait(2000); // the log's pace recovers from the filling
    const LogPane::Tally before = activity_log(w)->tally();
    const double cpu_before = cpu_seconds(RUSAGE_THREAD);
    int sent = 0;
    Signals* sent_to = bridge(w);
    QTimer cycle;
    QObject::connect(&cycle, &QTimer::timeout, &cycle, [&] {
        for (int i = 0; i < 1000; ++i, ++sent)
            Q_EMIT sent_to->log(QStringLiteral("[12:00:00] OK    127.0.%1.%2:8080  0.%3ms")
                                    .arg(sent / 250 % 250)
                                    .arg(sent % 250)
                                    .arg(sent % 100, 2, 10, QLatin1Char('0')));
    });
    cycle.start(1000);
    QTest::qWait(10500);
    cycle.stop();
    QTest::qWait(500);
    const double cpu = cpu_seconds(RUSAGE_THREAD) - cpu_before;
    const LogPane::Tally& after = activity_log(w)->tally();
    const auto drawn = static_cast<double>(after.drawn - before.drawn);
    std::printf("log lines at 1,000 a second (%s): %d sent, %.0f drawn, %lld not shown, %.1f ms "
                "of GUI thread\n",
                load_average().c_str(), sent, drawn,
                static_cast<long long>(after.not_shown - before.not_shown), cpu * 1000.0);
    figure("log_line_us", cpu * 1e6 / drawn);
}

// How long the find field takes to apply a keystroke at 10,000 targets, from the key to the
// table painted: each key of "127.0.2" typed and then taken back, and "Down only" ticked and
// cleared, with the table sorted by Last(ms).
void filter_keystroke_figure()
{
    AnsweredDialogs dialogs;
    MainWindow w(dialogs, resolve_ip);
    w.resize(1376, 740);
    w.show();
    constexpr int count = 10000;
    std::vector<HostPort> listed;
    for (int i = 0; i < count; ++i)
        listed.push_back(
            {"127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250), 7});
    import_list(w, dialogs, listed);
    const TargetList& targets = records(w);
    for (int i = 0; i < count; ++i)
        targets[static_cast<std::size_t>(i)]->record(
            i % 50 == 0 ? ProbeResult{false, std::nullopt, reason::refused}
                        : ProbeResult{true, 1.0 + (i * 7919 % 1000) / 10.0, reason::ok});
    draw_all_rows_now(w);
    ResultsTable* table = results_table(w);
    table->sort_by(Column::last_ms);
    QCoreApplication::processEvents();

    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    auto* field = find_named<QLineEdit>(w, QStringLiteral("Find targets"));
    auto* down_only = find_named<QCheckBox>(w, QStringLiteral("Down only"));
    std::vector<double> times;
    const auto timed = [&](const std::function<void()>& press) {
        QElapsedTimer clock;
        clock.start();
        press();
        QCoreApplication::processEvents();
        table->viewport()->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    };
    const QString typed = QStringLiteral("127.0.2");
    for (const QChar c : typed)
        timed([&] { QTest::keyClick(field, c.toLatin1()); });
    const int shown_typed = table->shown_count();
    for (qsizetype i = 0; i < typed.size(); ++i)
        timed([&] { QTest::keyClick(field, Qt::Key_Backspace); });
    timed([&] { down_only->click(); });
    const int shown_down = table->shown_count();
    timed([&] { down_only->click(); });
    std::printf("filter at %d targets (%s): %zu keystrokes, median %.2f ms, worst %.2f ms; "
                "\"127.0.2\" showed %d, Down only %d\n",
                count, load_average().c_str(), times.size(), median(times),
                *std::ranges::max_element(times), shown_typed, shown_down);
    for (const double t : times)
        std::printf(" %.1f", t);
    std::printf("\n");
    figure("filter_keystroke_ms_10000", *std::ranges::max_element(times));
}

} // namespace

int main(int argc, char* argv[])
{
    raise_fd_limit();
    // Before any thread starts: the listeners' process is forked from this one.
    const ListenerProcess listeners(1000);
    QApplication app(argc, argv);
    apply_application_look(app);
    // "window_bench filter" measures the find field alone.
    if (argc > 1 && std::string_view(argv[1]) == "filter") {
        filter_keystroke_figure();
        return 0;
    }
    // "window_bench monitor" measures the window while 1,000 targets are monitored, alone.
    if (argc > 1 && std::string_view(argv[1]) == "monitor") {
        ui_stall_figure(listeners.ports());
        gui_cpu_figure(listeners.ports());
        return 0;
    }
    burst_detail();
    log_figures();
    log_rss_figure();
    log_line_figure();
    row_update_figure();
    ui_stall_figure(listeners.ports());
    gui_cpu_figure(listeners.ports());
    filter_keystroke_figure();
    return 0;
}
