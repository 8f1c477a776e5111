// The status notifier alone: what a notification says, when it comes, and what the desktop's
// notification service is asked. The suite runs this test on a session bus of its own, with a
// stand-in service that records what it is asked to show; the notifier's time is moved on by
// hand.
#include "notices/desktop_notice.h"
#include "notices/notice_clock.h"
#include "notices/status_notifier.h"
#include "support/notification_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(QList<StatusChange>)

using namespace std::chrono_literals;

namespace {

// A clock that stands still until the test moves it on, and then wakes whoever asked for a
// time it passed.
class HandClock final : public NoticeClock {
public:
    time_point now() const override { return now_; }
    void wake_at(time_point at, std::function<void()> wake) override
    {
        wake_at_ = at;
        wake_ = std::move(wake);
    }
    void cancel() override { wake_ = {}; }

    void advance(std::chrono::milliseconds step)
    {
        now_ += step;
        if (wake_ && wake_at_ <= now_)
            std::exchange(wake_, {})();
    }

private:
    // Well past the clock's start, as the steady clock is by the time anyone notices.
    time_point now_ = time_point(24h);
    time_point wake_at_;
    std::function<void()> wake_;
};

StatusChange down(const char* target, const char* reason = "REFUSED")
{
    return StatusChange{target, false, reason};
}

StatusChange up(const char* target, int down_for_s)
{
    return StatusChange{target, true, {}, {}, false, std::chrono::seconds(down_for_s)};
}

// A notifier for `window`, whose clock `clock` becomes.
StatusNotifier* with_hand_clock(QWidget& window, HandClock*& clock)
{
    auto hand = std::make_unique<HandClock>();
    clock = hand.get();
    return new StatusNotifier(&window, std::move(hand));
}

// A notifier for a window the person is not looking at, with a hand-moved clock.
struct Notifying {
    // What was handed to the desktop, as "title | body".
    QStringList told() const
    {
        QStringList out;
        for (const QList<QVariant>& args : notified)
            out << args[0].toString() + " | " + args[1].toString();
        return out;
    }

    QWidget window; // never shown unless a test shows it: not the active window
    HandClock* clock = nullptr;
    StatusNotifier* notifier = with_hand_clock(window, clock);
    QSignalSpy notified{notifier, &StatusNotifier::notified};
};

} // namespace

class TestNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void notice_text_data();
    void notice_text();
    void changes_are_gathered_then_spaced();
    void each_notification_tells_all_since_the_window_was_seen();
    void what_the_window_showed_is_not_notified();
    void without_a_service_the_notifier_goes_on();
    void the_body_is_escaped_for_markup();
    void the_steady_clock_wakes_as_asked();
};

void TestNotifier::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), "no session bus: ctest runs this test on a private one");
    if (bus.interface()->isServiceRegistered(notifications))
        QSKIP("a notification service already runs on this session bus; ctest runs this test "
              "on a private one");
}

void TestNotifier::notice_text_data()
{
    QTest::addColumn<QList<StatusChange>>("changes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("first_target");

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

void TestNotifier::notice_text()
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

// The first change waits the gathering for those that follow it; the next notification waits
// the spacing since the one before, and replaces it on the desktop. A quiet spell longer than
// the spacing leaves only the gathering to wait.
void TestNotifier::changes_are_gathered_then_spaced()
{
    StandInService service;
    QVERIFY(service.registered);
    Notifying n;

    n.notifier->gather({down("a:1")});
    n.clock->advance(NOTICE_GATHERING - 1ms);
    n.notifier->gather({down("b:2", "TIMEOUT")});
    QVERIFY(n.told().isEmpty());
    n.clock->advance(1ms);
    QCOMPARE(n.told(), QStringList{"2 targets OFFLINE | a:1 REFUSED, b:2 TIMEOUT"});
    QTRY_COMPARE(service.calls.size(), std::size_t(1));
    const NotifyCall first = service.calls[0]; // a copy: later calls move the list
    QCOMPARE(first.app_name, QStringLiteral("Corvane TCP Monitor"));
    QCOMPARE(first.app_icon, QStringLiteral("corvane-tcp-monitor"));
    QCOMPARE(first.replaces_id, 0u);
    QCOMPARE(first.summary, QStringLiteral("2 targets OFFLINE"));
    QCOMPARE(first.hints.value("desktop-entry").toString(), QStringLiteral("corvane-tcp-monitor"));
    // A click on it, or its button where the service offers no click, opens the window.
    QCOMPARE(first.actions, (QStringList{"default", "Open", "open", "Open"}));
    QCOMPARE(first.expire_timeout, -1);

    n.notifier->gather({up("a:1", 12)});
    n.clock->advance(NOTICE_SPACING - 1ms);
    QCOMPARE(n.told().size(), 1);
    n.clock->advance(1ms);
    QCOMPARE(n.told().size(), 2);
    QTRY_COMPARE(service.calls.size(), std::size_t(2));
    QCOMPARE(service.calls[1].replaces_id, first.id);
    QCOMPARE(service.calls[1].summary, QStringLiteral("1 target OFFLINE, 1 ONLINE"));

    // Nothing new: nothing more to tell, however long.
    n.clock->advance(NOTICE_SPACING * 10);
    QCOMPARE(n.told().size(), 2);
    n.notifier->gather({down("c:3")});
    n.clock->advance(NOTICE_GATHERING - 1ms);
    QCOMPARE(n.told().size(), 2);
    n.clock->advance(1ms);
    QCOMPARE(n.told().size(), 3);
}

// Until the person looks at the window, each notification tells every change since they last
// did, the latest for each target, in the order the targets first changed.
void TestNotifier::each_notification_tells_all_since_the_window_was_seen()
{
    Notifying n;
    n.notifier->gather({down("a:1"), down("b:2", "TIMEOUT")});
    n.clock->advance(NOTICE_GATHERING);
    n.notifier->gather({up("a:1", 312)});
    n.notifier->gather({down("c:3", "DNS")});
    n.clock->advance(NOTICE_SPACING);
    n.notifier->gather({down("a:1", "TIMEOUT")});
    n.clock->advance(NOTICE_SPACING);
    QCOMPARE(n.told(),
             (QStringList{"2 targets OFFLINE | a:1 REFUSED, b:2 TIMEOUT",
                          "2 targets OFFLINE, 1 ONLINE | b:2 TIMEOUT, c:3 DNS, a:1 ONLINE again "
                          "after 5 min 12 s",
                          "3 targets OFFLINE | a:1 TIMEOUT, b:2 TIMEOUT, c:3 DNS"}));
}

// Changes while the window is active are seen there, and a look at the window ends what was
// to be told: neither is told later.
void TestNotifier::what_the_window_showed_is_not_notified()
{
    Notifying n;
    QWidget elsewhere;
    QVERIFY(activate(n.window));
    n.notifier->gather({down("a:1")});
    n.clock->advance(NOTICE_SPACING);
    QVERIFY(n.told().isEmpty());

    QVERIFY(activate(elsewhere));
    n.notifier->gather({down("b:2")});
    n.clock->advance(NOTICE_GATHERING);
    QCOMPARE(n.told(), QStringList{"1 target OFFLINE | b:2 REFUSED"});

    // Looked at, then away again: what was told before is not told again.
    QVERIFY(activate(n.window));
    QVERIFY(activate(elsewhere));
    n.notifier->gather({up("b:2", 3)});
    // Looked at before the change was told: it is not told.
    QVERIFY(activate(n.window));
    QVERIFY(activate(elsewhere));
    n.clock->advance(NOTICE_SPACING);
    QCOMPARE(n.told().size(), 1);

    n.notifier->gather({down("c:3")});
    n.clock->advance(NOTICE_SPACING);
    QCOMPARE(n.told().last(), QStringLiteral("1 target OFFLINE | c:3 REFUSED"));
}

void TestNotifier::without_a_service_the_notifier_goes_on()
{
    // Not a word from the toolkit either.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Notifying n;
    n.notifier->gather({down("a:1")});
    n.clock->advance(NOTICE_GATHERING);
    QCOMPARE(n.told().size(), 1);
    // A round trip on the connection the notifier sends through: the bus has refused the
    // Notify sent before it, unseen, by the time it returns.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(notifications));

    // When a service turns up, the next change reaches it, as a notification of its own.
    StandInService service;
    QVERIFY(service.registered);
    n.notifier->gather({up("a:1", 2)});
    n.clock->advance(NOTICE_SPACING);
    QTRY_COMPARE(service.calls.size(), std::size_t(1));
    QCOMPARE(service.calls[0].summary, QStringLiteral("1 target ONLINE"));
    QCOMPARE(service.calls[0].replaces_id, 0u);
}

void TestNotifier::the_body_is_escaped_for_markup()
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

// The window's clock: a wake-up comes once, no sooner than asked, in place of the one asked
// before; a time already passed wakes at once; a cancelled one never comes.
void TestNotifier::the_steady_clock_wakes_as_asked()
{
    const auto wait = 100ms;
    const std::unique_ptr<NoticeClock> clock = steady_notice_clock();
    const std::unique_ptr<NoticeClock> cancelled = steady_notice_clock();
    QStringList woke;
    const NoticeClock::time_point start = clock->now();
    clock->wake_at(start + 1h, [&] { woke << "replaced"; });
    clock->wake_at(start + wait, [&] { woke << "asked"; });
    cancelled->wake_at(start, [&] { woke << "cancelled"; });
    cancelled->cancel();
    QTRY_COMPARE(woke, QStringList{"asked"});
    QVERIFY(clock->now() - start >= wait);

    clock->wake_at(start, [&] { woke << "passed"; });
    QTRY_COMPARE(woke, (QStringList{"asked", "passed"}));
}

QTEST_MAIN(TestNotifier)
#include "test_notifier.moc"
