// A flood of status changes with the "Status changes" window open and showing the list:
// 10,000 targets probed every second, half of them on a port that is listened on for one
// second and refused the next, so that about 5,000 targets change status every cycle. It
// measures what a kept change costs in memory, how long a keystroke in the list's filter takes
// with 100,000 changes kept, and the GUI thread's CPU and lateness under the flood.
//
// The targets are 127.0.x.y in a private network namespace that holds only loopback; both
// listeners are processes of their own at the lowest priority.
#include "change_log/change_list.h"
#include "changes_window/status_changes_window.h"
#include "host.h"
#include "main_window.h"
#include "measure.h"
#include "stall_watch.h"
#include "startup.h"
#include "support/import_list.h"
#include "support/private_network.h"
#include "support/window_parts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <netinet/in.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr int target_count = 10000;

// A listening socket on every address at `port` (0: a free one), or -1.
int listen_on(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4096) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A port on every address that is listened on for a second, accepting and closing every
// connection, then closed for a second, so that connecting there is refused; and so on.
class FlippingPort : public ServingProcess {
public:
    FlippingPort() : ServingProcess(1, serve) {}
    int port() const { return ports().at(0); }

private:
    static void serve(int report, int hold)
    {
        int fd = listen_on(0);
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        const int port = ntohs(bound.sin_port);
        (void)!write(report, &port, sizeof port);
        close(report);
        for (;;) {
            // Listening: accept and close for a second. Closed: refused for a second. The
            // parent's end of `hold` closing ends the child either way.
            const auto until = Clock::now() + std::chrono::seconds(1);
            while (Clock::now() < until) {
                pollfd waits[2] = {{fd, POLLIN, 0}, {hold, POLLIN, 0}};
                poll(fd >= 0 ? waits : waits + 1, fd >= 0 ? 2 : 1, 20);
                if ((fd >= 0 ? waits[1] : waits[0]).revents != 0)
                    return;
                int c;
                while (fd >= 0 && (c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0)
                    close(c);
            }
            if (fd >= 0) {
                close(fd);
                fd = -1;
            } else {
                fd = listen_on(port);
            }
        }
    }
};

StatusChangesWindow* changes_window()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<StatusChangesWindow*>(top))
            return window;
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    raise_fd_limit();
    const std::string why = enter_private_network();
    if (!why.empty()) {
        std::printf("changes_bench: no private network namespace (%s); skipped\n", why.c_str());
        return 0;
    }
    const ListenerProcess steady(1, "0.0.0.0");
    const FlippingPort flipping;

    QApplication app(argc, argv);
    apply_application_look(app);
    AnsweredDialogs dialogs;
    MainWindow w(dialogs, resolve_ip);
    w.show();
    std::vector<HostPort> listed;
    for (int i = 0; i < target_count; ++i)
        listed.push_back(
            {loopback_target_address(i), i % 2 == 0 ? steady.ports().at(0) : flipping.port()});
    import_list(w, dialogs, listed);
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);

    // The window opened as a person opens it, from the table's menu.
    for (QAction* action : results_table(w)->actions())
        if (action->text() == QStringLiteral("Status changes\u2026"))
            action->trigger();
    StatusChangesWindow* window = changes_window();
    auto* list = w.findChild<ChangeList*>();
    if (window == nullptr || list == nullptr) {
        std::fprintf(stderr, "changes_bench: no Status changes window\n");
        return 1;
    }
    QCoreApplication::processEvents();

    // What 100,000 kept changes cost: drawings of 250 changes of the listed targets, each
    // followed by the window, as the flood brings them.
    const Roster& targets = *roster(w);
    const double rss_before = resident_bytes();
    for (int drawing = 0; drawing < ChangeList::KEPT_CHANGES / 250; ++drawing) {
        QList<StatusChange> changes;
        for (int i = 0; i < 250; ++i) {
            const int position = (drawing * 250 + i) % target_count;
            changes.append({targets.name(position), i % 2 == 0, i % 2 == 0 ? QString() : "REFUSED",
                            Moment::now(), false, std::chrono::seconds(1)});
        }
        list->add(changes);
        QCoreApplication::processEvents();
    }
    const double bytes_each = (resident_bytes() - rss_before) / ChangeList::KEPT_CHANGES;
    std::printf("100,000 changes kept: resident %.1f MB, %+.1f MB for them, %.1f bytes each\n",
                resident_bytes() / 1048576.0, (resident_bytes() - rss_before) / 1048576.0,
                bytes_each);

    // A filter typed with 100,000 changes kept: each keystroke until the window has drawn it.
    auto* field = find_named<QLineEdit>(*window, QStringLiteral("Find changes of targets"));
    auto* down_only = find_named<QCheckBox>(*window, QStringLiteral("Down only"));
    const QString typed = QStringLiteral("127.0.3");
    std::vector<double> keystrokes;
    const auto timed = [&keystrokes](const std::function<void()>& step) {
        QElapsedTimer t;
        t.start();
        step();
        QCoreApplication::processEvents();
        keystrokes.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    };
    for (qsizetype n = 1; n <= typed.size(); ++n)
        timed([&] { field->setText(typed.left(n)); });
    timed([&] { down_only->setChecked(true); });
    timed([&] { down_only->setChecked(false); });
    for (qsizetype n = typed.size() - 1; n >= 0; --n)
        timed([&] { field->setText(typed.left(n)); });
    std::printf("filter keystrokes, each in ms:");
    for (const double ms : keystrokes)
        std::printf(" %.1f", ms);
    std::printf(
        "\nfilter keystrokes with 100,000 kept (%s): worst %.2f ms, median %.2f ms of %zu\n",
        load_average().c_str(), *std::max_element(keystrokes.begin(), keystrokes.end()),
        median(keystrokes), keystrokes.size());

    // The flood: 20 s to settle, then a minute measured.
    StallWatch stalls;
    double gui_before = 0;
    std::int64_t changes_before = 0;
    QElapsedTimer measured;
    button(w, QStringLiteral("Start monitoring"))->click();
    QTimer::singleShot(20000, &w, [&] {
        gui_before = cpu_seconds(RUSAGE_THREAD);
        changes_before = list->total();
        measured.start();
        stalls.start();
        QTimer::singleShot(60000, &w, [] { QCoreApplication::quit(); });
    });
    QApplication::exec();
    stalls.stop();
    const double wall = static_cast<double>(measured.elapsed()) / 1000.0;
    const double gui = (cpu_seconds(RUSAGE_THREAD) - gui_before) / wall;
    const double changes_per_s = static_cast<double>(list->total() - changes_before) / wall;
    button(w, QStringLiteral("Stop"))->click();
    std::printf("the flood (%s): %.0f changes a second, %d kept; the GUI thread took %.3f of a "
                "core; worst lateness of a 10-ms timer %.1f ms, %.1f s in, %d ticks over 50 ms "
                "late\n",
                load_average().c_str(), changes_per_s, list->kept(), gui, stalls.worst_ms(),
                stalls.worst_at_s(), stalls.late_ticks());

    figure("changes_gui_thread_cpu_10000", gui);
    figure("changes_ui_stall_ms_10000", stalls.worst_ms());
    figure("changes_bytes_each", bytes_each);
    figure("changes_filter_keystroke_ms", *std::max_element(keystrokes.begin(), keystrokes.end()));
    return 0;
}
