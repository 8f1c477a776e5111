// The window under 10,000 targets probed every second, about 10,000 results a second: how
// long a result waits to be drawn in the table, how old a line is when the log draws it, how
// late the GUI thread gets, the CPU the program takes, and whether its memory stays flat once
// every record's history is full. Then the window's floor: the same window, the same rows in
// sight, repainted at the drawing's pace with no data changed, for the GUI thread's cost to be
// read against. One run of about six minutes when the worker keeps up, longer when it does
// not.
//
// The targets are 127.0.x.y, all reaching one listener on every address of a private network
// namespace that holds only loopback; the listener is a process of its own at the lowest
// priority, so the CPU, memory and lateness measured are the program's alone.
//
// With --sorted, the table is sorted by Last(ms), which every probe changes, and the figures
// are named with "_sorted". With a file name, it also saves the screen there after three
// minutes and prints the clock, for a look at the window under a real display
// (QT_QPA_PLATFORM=xcb).
#include "activity_log/log_pane.h"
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
#include "support/private_network.h"
#include "support/window_parts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace bench;

namespace {

constexpr int target_count = 10000;

// The row of a log line's target, or -1.
int row_of_line(const QString& line)
{
    static const QRegularExpression address(QStringLiteral("127\\.0\\.(\\d+)\\.(\\d+):"));
    const QRegularExpressionMatch m = address.match(line);
    if (!m.hasMatch())
        return -1;
    return (m.captured(1).toInt() - 1) * LOOPBACK_TARGETS_PER_SUBNET + m.captured(2).toInt() - 1;
}

std::int64_t probes_done(const MainWindow& w)
{
    std::int64_t probes = 0;
    for (const auto& t : records(w)) {
        const TargetStats::Snapshot s = t->snapshot();
        probes += s.ok + s.fail;
    }
    return probes;
}

// Counts the paint events of the widgets it is installed on.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    raise_fd_limit();
    // Before any thread starts: the listener and every thread after it live in the namespace.
    const std::string why = enter_private_network();
    if (!why.empty()) {
        std::printf("display_bench: no private network namespace (%s); skipped\n", why.c_str());
        return 0;
    }
    const ListenerProcess listener(1, "0.0.0.0");
    const int port = listener.ports().at(0);

    QApplication app(argc, argv);
    apply_application_look(app);
    QStringList args = QApplication::arguments().mid(1);
    const bool sorted = args.removeAll(QStringLiteral("--sorted")) > 0;
    const QString shot_path = args.isEmpty() ? QString() : args.first();
    const std::string suffix = sorted ? "_sorted" : "";

    AnsweredDialogs dialogs;
    MainWindow w(dialogs, resolve_ip);
    w.show();
    std::vector<HostPort> listed;
    for (int i = 0; i < target_count; ++i)
        listed.push_back({loopback_target_address(i), port});
    import_list(w, dialogs, listed);
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);
    QCoreApplication::processEvents();

    // When each row's latest result was announced, in ms from `clock`'s start: set on the
    // worker's thread right after the result is left for the window, so it is when the probe
    // ended. Found once: the bridge workers send through, what draws, and the log.
    Signals* sent_to = bridge(w);
    ResultsDrawing* drawn_by = drawing(w);
    LogPane* log_pane = activity_log(w);
    QElapsedTimer clock;
    clock.start();
    auto announced = std::make_unique<std::atomic<std::int64_t>[]>(target_count);
    // When the oldest result not yet drawn was announced; -1 while the window shows them all.
    std::atomic<std::int64_t> waiting_since{-1};
    const QMetaObject::Connection stamping = QObject::connect(
        sent_to, &Signals::updated, sent_to,
        [&announced, &waiting_since, &clock](int row) {
            if (row >= 0 && row < target_count) {
                const std::int64_t now = clock.elapsed();
                announced[static_cast<std::size_t>(row)].store(now, std::memory_order_relaxed);
                std::int64_t none = -1;
                waiting_since.compare_exchange_strong(none, now);
            }
        },
        Qt::DirectConnection);

    // At every drawing from the second second to the 61st, two waits, each the worst:
    // - the table's: from the arrival of the oldest result the drawing took to the drawing;
    // - the log's: the age of the oldest result line the drawing added to the log, from its
    //   probe's end to the drawing. Every target is probed once a second and the log's queue
    //   holds 1,500 lines, well under a second of results, so a line's target was last
    //   announced for that very line.
    double table_wait = 0, log_age = 0;
    int drawings = 0;
    std::int64_t log_lines_before = 0;
    bool measuring = true;
    const QMetaObject::Connection drawn =
        QObject::connect(drawn_by, &ResultsDrawing::drawn, drawn_by, [&] {
            const std::int64_t now = clock.elapsed();
            const std::int64_t since = waiting_since.exchange(-1);
            const std::int64_t added = log_pane->tally().drawn - log_lines_before;
            log_lines_before = log_pane->tally().drawn;
            if (!measuring || now < 1000)
                return;
            ++drawings;
            if (since >= 0)
                table_wait = std::max(table_wait, static_cast<double>(now - since));
            if (added <= 0)
                return;
            QTextBlock line = log_pane->document()->lastBlock();
            for (std::int64_t i = 1; i < added && line.previous().isValid(); ++i)
                line = line.previous();
            for (; line.isValid(); line = line.next()) {
                const int row = row_of_line(line.text());
                if (row >= 0) {
                    log_age = std::max(
                        log_age,
                        static_cast<double>(now - announced[static_cast<std::size_t>(row)].load()));
                    break;
                }
            }
        });

    // The GUI thread's lateness over the same first minute, as in window_bench.
    StallWatch stalls;

    double rss_full = 0, process_cpu = 0, gui_cpu = 0;
    std::int64_t probes_full = 0;
    double wall_full = 0;

    if (sorted)
        results_table(w)->sort_by(Column::last_ms);
    button(w, QStringLiteral("Start monitoring"))->click();
    stalls.start();
    QTimer::singleShot(61000, &w, [&] {
        measuring = false;
        stalls.stop();
        QObject::disconnect(stamping);
        QObject::disconnect(drawn);
        std::printf("first minute (%s): %d drawings; a result waited at most %.0f ms to be drawn "
                    "in the table, and a log line was at most %.0f ms old when drawn; worst "
                    "lateness of a 10-ms timer %.1f ms, %.1f s after the start, %d ticks over "
                    "50 ms late; %lld probes\n",
                    load_average().c_str(), drawings, table_wait, log_age, stalls.worst_ms(),
                    stalls.worst_at_s(), stalls.late_ticks(),
                    static_cast<long long>(probes_done(w)));
        std::fflush(stdout);
    });
    // Memory and CPU are measured over three minutes from when every record holds its full
    // history of 120 probes: about two minutes in when the worker keeps up.
    QTimer full_check;
    QObject::connect(&full_check, &QTimer::timeout, &full_check, [&] {
        for (const auto& t : records(w)) {
            const TargetStats::Snapshot s = t->snapshot();
            if (s.ok + s.fail < 120)
                return;
        }
        full_check.stop();
        rss_full = resident_bytes();
        process_cpu = cpu_seconds(RUSAGE_SELF);
        gui_cpu = cpu_seconds(RUSAGE_THREAD);
        probes_full = probes_done(w);
        wall_full = static_cast<double>(clock.elapsed()) / 1000.0;
        QTimer::singleShot(180000, &w, [] { QCoreApplication::quit(); });
    });
    QTimer::singleShot(120000, &full_check, [&full_check] { full_check.start(1000); });
    if (!shot_path.isEmpty())
        QTimer::singleShot(180000, &w, [&] {
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            shot.save(shot_path);
            std::printf("screen saved to %s at %s; newest log line: %s\n", qPrintable(shot_path),
                        qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                        qPrintable(log_pane->document()->lastBlock().text()));
            std::fflush(stdout);
            // A note of lines not shown heads each drawing's lines, usually above the few the
            // pane shows: a second picture with the newest note scrolled to the top.
            QTextBlock note = log_pane->document()->lastBlock();
            while (note.isValid() && !note.text().contains(QStringLiteral(" lines not shown")))
                note = note.previous();
            if (note.isValid()) {
                const QRectF at = log_pane->document()->documentLayout()->blockBoundingRect(note);
                log_pane->verticalScrollBar()->setValue(qRound(at.top()));
                QCoreApplication::processEvents();
                const QString note_path = QFileInfo(shot_path).path() + QLatin1Char('/') +
                                          QFileInfo(shot_path).completeBaseName() +
                                          QStringLiteral("-note.png");
                QGuiApplication::primaryScreen()->grabWindow(0).save(note_path);
                std::printf("screen saved to %s with the note: %s\n", qPrintable(note_path),
                            qPrintable(note.text()));
                std::fflush(stdout);
            }
        });
    QApplication::exec();

    const double wall = static_cast<double>(clock.elapsed()) / 1000.0 - wall_full;
    const double process = (cpu_seconds(RUSAGE_SELF) - process_cpu) / wall;
    const double gui = (cpu_seconds(RUSAGE_THREAD) - gui_cpu) / wall;
    const double probes_per_s = static_cast<double>(probes_done(w) - probes_full) / wall;
    const double growth_mb = (resident_bytes() - rss_full) / (1024.0 * 1024.0);
    button(w, QStringLiteral("Stop"))->click();
    std::printf("last three minutes (%s): %.0f probes a second; the program took %.3f of a core, "
                "%.3f of it on the GUI thread; resident %.1f MB, %+.2f MB since the histories "
                "were full\n",
                load_average().c_str(), probes_per_s, process, gui, resident_bytes() / 1048576.0,
                growth_mb);
    const LogPane::Tally lines = log_pane->tally();
    std::printf("log lines: %lld drawn, %lld not shown\n", static_cast<long long>(lines.drawn),
                static_cast<long long>(lines.not_shown));

    // The floor: monitoring stopped, the same rows in sight, and what a drawing can change
    // (the table's rows, the log's lines, the chart and the header's pills) repainted every
    // drawing period for 30 s with nothing new to show. What the GUI thread takes then is what
    // showing the window at the drawing's pace costs whatever the results.
    const std::vector<QWidget*> drawn_parts{results_table(w)->viewport(), log_pane->viewport(),
                                            needed(find_only<LatencyChart>(w), "chart", "chart"),
                                            pill(w, QStringLiteral("Monitoring state:")),
                                            pill(w, QStringLiteral("Uptime:"))};
    // Quitting the event loop closed the window: shown again, it paints as it did.
    w.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &repaint, [&drawn_parts] {
        for (QWidget* part : drawn_parts)
            part->update();
    });
    QCoreApplication::processEvents();
    PaintCount painted;
    for (QWidget* part : drawn_parts)
        part->installEventFilter(&painted);
    const double floor_gui_before = cpu_seconds(RUSAGE_THREAD);
    QElapsedTimer floor_clock;
    floor_clock.start();
    repaint.start(50);
    QTimer::singleShot(30000, &w, [] { QCoreApplication::quit(); });
    QApplication::exec();
    repaint.stop();
    for (QWidget* part : drawn_parts)
        part->removeEventFilter(&painted);
    const double floor = (cpu_seconds(RUSAGE_THREAD) - floor_gui_before) /
                         (static_cast<double>(floor_clock.elapsed()) / 1000.0);
    std::printf("the window's floor (%s): the GUI thread took %.4f of a core for %d paints of "
                "the %zu parts a drawing changes, repainted every 50 ms with nothing new to "
                "show; with the results, %.1f times that\n",
                load_average().c_str(), floor, painted.paints, drawn_parts.size(), gui / floor);

    // The same connects, bare: one loop over the 10,000 addresses each second for 30 s, timed
    // on its own thread's CPU clock.
    std::vector<sockaddr_in> addresses;
    for (int i = 0; i < target_count; ++i)
        addresses.push_back(loopback_address(loopback_target_address(i), port));
    double bare_cpu = 0;
    std::int64_t bare_connects = 0;
    std::thread bare([&] {
        const double before = cpu_seconds(RUSAGE_THREAD);
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            const auto cycle_end = Clock::now() + std::chrono::seconds(1);
            for (const sockaddr_in& a : addresses) {
                reference_connect(a);
                ++bare_connects;
            }
            std::this_thread::sleep_until(cycle_end);
        }
        bare_cpu = cpu_seconds(RUSAGE_THREAD) - before;
    });
    bare.join();
    const double program_per_probe = process / probes_per_s;
    const double bare_per_connect = bare_cpu / static_cast<double>(bare_connects);
    std::printf("bare connects (%s): %lld in 30 s, %.2f us of CPU each; the program %.2f us a "
                "probe\n",
                load_average().c_str(), static_cast<long long>(bare_connects),
                bare_per_connect * 1e6, program_per_probe * 1e6);

    figure(("table_wait_ms_10000" + suffix).c_str(), table_wait);
    figure(("log_age_ms_10000" + suffix).c_str(), log_age);
    figure(("ui_stall_ms_10000" + suffix).c_str(), stalls.worst_ms());
    figure(("gui_cpu_10000" + suffix).c_str(), process);
    figure(("gui_thread_cpu_10000" + suffix).c_str(), gui);
    figure(("gui_floor_cpu_10000" + suffix).c_str(), floor);
    figure(("gui_floor_ratio_10000" + suffix).c_str(), gui / floor);
    // The same against the rest of the program, which does the same work in every run: the
    // machine's speed varies from run to run by more than the changes measured.
    figure(("gui_thread_share_10000" + suffix).c_str(), gui / (process - gui));
    figure(("rss_growth_mb_10000" + suffix).c_str(), growth_mb);
    figure(("log_lines_not_shown_10000" + suffix).c_str(), static_cast<double>(lines.not_shown));
    figure(("process_cpu_ratio_10000" + suffix).c_str(), program_per_probe / bare_per_connect);
    return 0;
}
