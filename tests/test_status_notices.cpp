// Desktop notifications of status changes. The suite runs this test on a session bus of its
// own, with a stand-in notification service that records what it is asked to show; the window
// monitors real listeners on loopback that are closed and opened again.
#include "main_window.h"
#include "notices/desktop_notice.h"
#include "notices/status_notifier.h"
#include "signals.h"
#include "support/window_test.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <chrono>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(QList<StatusChange>)

namespace {

const QString notifications = QStringLiteral("org.freedesktop.Notifications");
const QString notifications_path = QStringLiteral("/org/freedesktop/Notifications");

// Bounds for waits on the window's own pace: the worker probes once a second.
constexpr int probe_wait_ms = 10000;
constexpr auto spacing_ms = int(std::chrono::milliseconds(NOTICE_SPACING).count());
constexpr auto gathering_ms = int(std::chrono::milliseconds(NOTICE_GATHERING).count());

struct NotifyCall {
    QString app_name;
    uint replaces_id = 0;
    QString app_icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expire_timeout = 0;
    uint id = 0; // the service's answer
    std::chrono::steady_clock::time_point at;
};

// A notification service on the session bus, on a connection of its own: records every
// Notify and answers as a real service does, with a new id or the one it was asked to replace.
class StandInService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    StandInService()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_name))
    {
        registered =
            bus_.registerObject(notifications_path, this, QDBusConnection::ExportAllSlots) &&
            bus_.registerService(notifications);
    }
    // The connection stays for the next stand-in: QtDBus ends a connection on a thread of its
    // own, which must not meet an object already gone.
    ~StandInService() override
    {
        bus_.unregisterService(notifications);
        bus_.unregisterObject(notifications_path);
    }

    bool registered = false;
    std::vector<NotifyCall> calls;

public Q_SLOTS:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout)
    {
        const uint id = replaces_id != 0 ? replaces_id : ++last_id_;
        calls.push_back({app_name, replaces_id, app_icon, summary, body, actions, hints,
                         expire_timeout, id, std::chrono::steady_clock::now()});
        return id;
    }
    QStringList GetCapabilities()
    {
        return {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    }
    void CloseNotification(uint id) { closed.push_back(id); }

public:
    std::vector<uint> closed; // the ids CloseNotification was asked to close

    // Tells that the person invoked `action` on notification `id`, as a service does.
    void invoke(uint id, const QString& action) { say_action(bus_, id, action); }

    // The signal a service sends for an action, sent on `bus`.
    static void say_action(QDBusConnection& bus, uint id, const QString& action)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(notifications_path, notifications, "ActionInvoked");
        signal << id << action;
        bus.send(signal);
    }

private:
    static inline const QString connection_name = QStringLiteral("stand-in notification service");
    QDBusConnection bus_;
    uint last_id_ = 41;
};

// Makes `window` the active window, shown.
[[nodiscard]] bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString loopback_target(const AcceptingListener& listener)
{
    return QStringLiteral("127.0.0.1:%1").arg(listener.port());
}

// Monitors `listeners` every second and returns once each target has been drawn ONLINE.
[[nodiscard]] bool
monitor_until_online(MainWindow& w,
                     const std::vector<std::unique_ptr<AcceptingListener>>& listeners)
{
    for (const auto& listener : listeners)
        w.append_target("127.0.0.1", listener->port());
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);
    w.update_controls_state();
    button(w, QStringLiteral("Start monitoring"))->click();
    for (int row = 0; row < static_cast<int>(listeners.size()); ++row)
        if (!QTest::qWaitFor(
                [&] { return cell_text(w, row, Column::status) == QLatin1String("ONLINE"); },
                probe_wait_ms))
            return false;
    return true;
}

std::vector<std::unique_ptr<AcceptingListener>> listeners(int count)
{
    std::vector<std::unique_ptr<AcceptingListener>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_unique<AcceptingListener>());
    return out;
}

// A notification service, `targets` loopback services, and the window monitoring them while
// another window is the active one.
struct AwayFromTheWindow {
    explicit AwayFromTheWindow(int targets) : served(listeners(targets)) {}

    // Shows the window, makes the other one active and waits until every target is ONLINE.
    bool monitoring()
    {
        w.show();
        return service.registered && activate(elsewhere) && monitor_until_online(w, served);
    }

    StandInService service;
    const std::vector<std::unique_ptr<AcceptingListener>> served;
    MainWindow w;
    QWidget elsewhere;
};

} // namespace

class TestStatusNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void notice_text_data();
    void notice_text();
    void a_change_while_away_is_notified_and_the_next_replaces_it();
    void a_burst_of_changes_is_one_notification();
    void what_the_window_showed_is_not_notified();
    void without_a_service_the_window_goes_on();
    void the_body_is_escaped_for_markup();
    void a_click_brings_the_window_forward_on_the_target_data();
    void a_click_brings_the_window_forward_on_the_target();
    void coming_back_to_the_window_withdraws_the_notification();
};

void TestStatusNotices::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), "no session bus: ctest runs this test on a private one");
    if (bus.interface()->isServiceRegistered(notifications))
        QSKIP("a notification service already runs on this session bus; ctest runs this test "
              "on a private one");
}

void TestStatusNotices::notice_text_data()
{
    QTest::addColumn<QList<StatusChange>>("changes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("first_target");

    const auto down = [](const char* target, const char* reason) {
        return StatusChange{target, false, reason};
    };
    const auto up = [](const char* target, int down_for_s) {
        return StatusChange{target, true, {}, std::chrono::seconds(down_for_s)};
    };

    QTest::newRow("one down") << QList{down("db-primary.example:5432", "REFUSED")}
                              << "1 target OFFLINE"
                              << "db-primary.example:5432 REFUSED"
                              << "db-primary.example:5432";
    QTest::newRow("two down") << QList{down("db-primary.example:5432", "REFUSED"),
                                       down("127.0.0.1:8080", "TIMEOUT")}
                              << "2 targets OFFLINE"
                              << "db-primary.example:5432 REFUSED, 127.0.0.1:8080 TIMEOUT"
                              << "db-primary.example:5432";
    QTest::newRow("one back") << QList{up("127.0.0.1:7302", 312)} << "1 target ONLINE"
                              << "127.0.0.1:7302 ONLINE again after 5 min 12 s"
                              << "127.0.0.1:7302";
    QTest::newRow("both ways, those down first")
        << QList{up("a:1", 48), down("b:2", "DNS"), up("c:3", 7380)} << "1 target OFFLINE, 2 ONLINE"
        << "b:2 DNS, a:1 ONLINE again after 48 s, c:3 ONLINE again after 2 h 03 min"
        << "b:2";
    QTest::newRow("five, two counted")
        << QList{down("a:1", "TIMEOUT"), down("b:2", "TIMEOUT"), down("c:3", "REFUSED"),
                 down("d:4", "TIMEOUT"), up("e:5", 1)}
        << "4 targets OFFLINE, 1 ONLINE"
        << "a:1 TIMEOUT, b:2 TIMEOUT, c:3 REFUSED and 2 more"
        << "a:1";
}

void TestStatusNotices::notice_text()
{
    QFETCH(QList<StatusChange>, changes);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, first_target);
    const NoticeText text = ::notice_text(changes);
    QCOMPARE(text.title, title);
    QCOMPARE(text.body, body);
    QCOMPARE(text.first_target, first_target);
}

void TestStatusNotices::a_change_while_away_is_notified_and_the_next_replaces_it()
{
    StandInService service;
    QVERIFY(service.registered);
    const auto served = listeners(1);
    AcceptingListener& listener = *served[0];
    const int port = listener.port();
    const QString target = loopback_target(listener);
    MainWindow w;
    QWidget elsewhere;
    w.show();
    QVERIFY(activate(elsewhere));
    QVERIFY(monitor_until_online(w, served));

    listener.close(); // refused from now on
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms);
    const NotifyCall down = service.calls[0]; // a copy: later calls move the list
    QCOMPARE(down.app_name, QStringLiteral("Corvane TCP Monitor"));
    QCOMPARE(down.app_icon, QStringLiteral("corvane-tcp-monitor"));
    QCOMPARE(down.replaces_id, 0u);
    QCOMPARE(down.summary, QStringLiteral("1 target OFFLINE"));
    QCOMPARE(down.body, target + " REFUSED");
    QCOMPARE(down.hints.value("desktop-entry").toString(), QStringLiteral("corvane-tcp-monitor"));
    // A click on it, or its button where the service offers no click, opens the window.
    QCOMPARE(down.actions, (QStringList{"default", "Open", "open", "Open"}));
    QCOMPARE(down.expire_timeout, -1);

    // Back within a second or two; told no sooner than the spacing allows, in the same place.
    QVERIFY(listener.listen(QHostAddress::LocalHost, quint16(port)));
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(2), probe_wait_ms + spacing_ms);
    const NotifyCall up = service.calls[1];
    QCOMPARE(up.replaces_id, down.id);
    QCOMPARE(up.summary, QStringLiteral("1 target ONLINE"));
    const QRegularExpression back(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target) + " ONLINE again after [1-9][0-9]? s"));
    QVERIFY2(back.match(up.body).hasMatch(), qPrintable(up.body));
    // Without the spacing it would come within a probe and the gathering; the bus may hold
    // either call up a little.
    QVERIFY(up.at - down.at >= NOTICE_SPACING - NOTICE_GATHERING);
}

void TestStatusNotices::a_burst_of_changes_is_one_notification()
{
    StandInService service;
    QVERIFY(service.registered);
    const auto served = listeners(4);
    QStringList targets;
    for (const auto& listener : served)
        targets << loopback_target(*listener);
    MainWindow w; // never shown, so never the active window
    QVERIFY(monitor_until_online(w, served));

    // All closed between two cycles, right after the last target's result of one: the next
    // cycle finds every one refused.
    bool closed = false;
    connect(bridge(w), &Signals::updated, &w, [&](int row) {
        if (closed || row != static_cast<int>(served.size()) - 1)
            return;
        for (const auto& listener : served)
            listener->close();
        closed = true;
    });
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms);
    QCOMPARE(service.calls[0].summary, QStringLiteral("4 targets OFFLINE"));
    QCOMPARE(service.calls[0].body, QStringLiteral("%1 REFUSED, %2 REFUSED, %3 REFUSED and 1 more")
                                        .arg(targets[0], targets[1], targets[2]));
    // Still refused on every later probe: no change, nothing more to tell.
    QTest::qWait(spacing_ms + gathering_ms);
    QCOMPARE(service.calls.size(), std::size_t(1));
}

void TestStatusNotices::what_the_window_showed_is_not_notified()
{
    StandInService service;
    QVERIFY(service.registered);
    const auto served = listeners(2);
    const QStringList targets{loopback_target(*served[0]), loopback_target(*served[1])};
    const std::vector<int> ports{served[0]->port(), served[1]->port()};
    const auto reopen = [&](int i) {
        return served[i]->listen(QHostAddress::LocalHost, quint16(ports[i]));
    };
    MainWindow w;
    QWidget elsewhere;
    QVERIFY(activate(w));
    QVERIFY(monitor_until_online(w, served));

    // A change while the window is active is seen there: not told, then or later.
    served[0]->close();
    QTRY_COMPARE_WITH_TIMEOUT(cell_text(w, 0, Column::status), QStringLiteral("OFFLINE"),
                              probe_wait_ms);
    QTest::qWait(gathering_ms * 2);
    QCOMPARE(service.calls.size(), std::size_t(0));
    QVERIFY(activate(elsewhere));
    QVERIFY(!w.isActiveWindow());
    served[1]->close();
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms);
    QCOMPARE(service.calls[0].summary, QStringLiteral("1 target OFFLINE"));
    QCOMPARE(service.calls[0].body, targets[1] + " REFUSED");

    // Once the window has been looked at, what was told before is not told again.
    QVERIFY(activate(w));
    QVERIFY(reopen(0) && reopen(1));
    QTRY_VERIFY_WITH_TIMEOUT(cell_text(w, 0, Column::status) == QLatin1String("ONLINE") &&
                                 cell_text(w, 1, Column::status) == QLatin1String("ONLINE"),
                             probe_wait_ms);
    QVERIFY(activate(elsewhere));
    served[0]->close();
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(2), probe_wait_ms + spacing_ms);
    QCOMPARE(service.calls[1].summary, QStringLiteral("1 target OFFLINE"));
    QCOMPARE(service.calls[1].body, targets[0] + " REFUSED");
}

void TestStatusNotices::without_a_service_the_window_goes_on()
{
    // Not a word from the toolkit either.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const auto served = listeners(1);
    AcceptingListener& listener = *served[0];
    const int port = listener.port();
    MainWindow w;
    QSignalSpy notified(w.findChild<StatusNotifier*>(), &StatusNotifier::notified);
    QVERIFY(monitor_until_online(w, served));

    listener.close();
    QTRY_COMPARE_WITH_TIMEOUT(notified.size(), 1, probe_wait_ms);
    // A round trip on the connection the window sends through: the bus has refused the Notify
    // sent before it, unseen, by the time it returns.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(notifications));
    // When a service turns up, the next change reaches it.
    StandInService service;
    QVERIFY(service.registered);
    QVERIFY(listener.listen(QHostAddress::LocalHost, quint16(port)));
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms + spacing_ms);
    QCOMPARE(service.calls[0].summary, QStringLiteral("1 target ONLINE"));
    QCOMPARE(service.calls[0].replaces_id, 0u);
    QCOMPARE(cell_text(w, 0, Column::status), QStringLiteral("ONLINE"));
}

void TestStatusNotices::the_body_is_escaped_for_markup()
{
    StandInService service;
    QVERIFY(service.registered);
    QWidget window;
    DesktopNotice* notice = make_desktop_notice(&window, &window);
    notice->show(QStringLiteral("R&D <lab>"), QStringLiteral("a<b>:1 & \"c\":2 REFUSED"));
    QTRY_COMPARE(service.calls.size(), std::size_t(1));
    QCOMPARE(service.calls[0].summary, QStringLiteral("R&D <lab>")); // the title is plain text
    QCOMPARE(service.calls[0].body, QStringLiteral("a&lt;b&gt;:1 &amp; \"c\":2 REFUSED"));
}

// A click on the notification, or on its "Open" button, brings the window forward with the
// target it names first selected. Signals about another notification, or from a sender that
// is not the service, change nothing.
void TestStatusNotices::a_click_brings_the_window_forward_on_the_target_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("the notification clicked") << QStringLiteral("default");
    QTest::newRow("its Open button") << QStringLiteral("open");
}

void TestStatusNotices::a_click_brings_the_window_forward_on_the_target()
{
    QFETCH(QString, action);
    AwayFromTheWindow away(3);
    QVERIFY(away.monitoring());
    StandInService& service = away.service;
    MainWindow& w = away.w;
    const auto& served = away.served;
    results_table(w)->selectRow(0);

    const QString target = loopback_target(*served[1]);
    served[1]->close();
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms);
    const uint id = service.calls[0].id;
    QCOMPARE(service.calls[0].body, target + " REFUSED");

    // Another notification's action, and this one's from a connection that does not own the
    // service's name: the window stays where it is.
    service.invoke(id + 1, action);
    QDBusConnection impostor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    QVERIFY(impostor.isConnected());
    StandInService::say_action(impostor, id, action);
    // A round trip through the bus after both: they have reached the window when it returns.
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(notifications));
    QTest::qWait(200);
    QVERIFY(!w.isActiveWindow());
    QCOMPARE(results_table(w)->currentRow(), 0);

    service.invoke(id, action);
    QTRY_VERIFY(w.isActiveWindow());
    QCOMPARE(results_table(w)->currentRow(), 1);
    QCOMPARE(results_table(w)->selectionModel()->selectedRows().size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

// Coming back to the window takes back the notification still on show, once.
void TestStatusNotices::coming_back_to_the_window_withdraws_the_notification()
{
    AwayFromTheWindow away(1);
    QVERIFY(away.monitoring());
    StandInService& service = away.service;
    MainWindow& w = away.w;

    away.served[0]->close();
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), probe_wait_ms);
    QVERIFY(service.closed.empty());
    QVERIFY(activate(w));
    QTRY_COMPARE(service.closed, std::vector<uint>{service.calls[0].id});
    // Nothing left on show: looking away and back again withdraws nothing more.
    QVERIFY(activate(away.elsewhere));
    QVERIFY(activate(w));
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(notifications));
    QTest::qWait(100);
    QCOMPARE(service.closed.size(), std::size_t(1));
}

QTEST_MAIN(TestStatusNotices)
#include "test_status_notices.moc"
