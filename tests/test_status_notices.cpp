// Desktop notifications of status changes, through the whole window: a click on one brings
// the window forward on its target, and a look at the window takes it back. The suite runs
// this test on a session bus of its own, with a stand-in notification service that records
// what it is asked to show; the window monitors real listeners on loopback that are closed.
#include "main_window.h"
#include "support/notification_service.h"
#include "support/window_test.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Bounds for waits on the window's own pace: the worker probes once a second.
constexpr int probe_wait_ms = 10000;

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
        add_by_hand(w, QStringLiteral("127.0.0.1"), listener->port());
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);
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
