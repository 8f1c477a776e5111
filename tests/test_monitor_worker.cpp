#include "log_line.h"
#include "log_time.h"
#include "monitor_worker.h"
#include "support/loopback.h"
#include "support/recorder.h"
#include "support/timing.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A worker on one target at 127.0.0.1:port, with what the test watches: the ordered
// notifications, the record, and whether the thread still holds the link to the bridge.
struct Run {
    Signals signals;
    Recorder recorder{signals};
    // The bridge's updates as this thread receives them, queued, for a spy to wait on.
    Signals delivered;
    std::shared_ptr<TargetStats> target;
    std::weak_ptr<SignalsLink> link;
    std::unique_ptr<MonitorWorker> worker;

    Run(int port, double interval_s, double timeout_s)
        : target(std::make_shared<TargetStats>("127.0.0.1", port, "127.0.0.1"))
    {
        QObject::connect(&signals, &Signals::updated, &delivered, &Signals::updated);
        auto shared_link = std::make_shared<SignalsLink>(&signals);
        link = shared_link;
        // The worker's thread is then the link's only other owner.
        worker = std::make_unique<MonitorWorker>(TargetList{target}, std::move(shared_link),
                                                 interval_s, timeout_s);
        worker->start();
    }

    // As the window does when it closes: a probe still in flight must not announce into a
    // destroyed bridge.
    ~Run()
    {
        if (const auto shared_link = link.lock())
            shared_link->close();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Stops the worker, drops it as the window does, and gives how long the thread took to
    // end, or a negative number when it had not ended within `limit_s`.
    double stop_and_time_the_end(double limit_s)
    {
        const double stopped_at = recorder.now_s();
        worker->stop();
        worker.reset();
        while (!link.expired() && recorder.now_s() - stopped_at < limit_s)
            QTest::qWait(5);
        return link.expired() ? recorder.now_s() - stopped_at : -1.0;
    }

    int probes() const { return static_cast<int>(recorder.events.size() / 2); }

    // Whether no probe is announced within `ms`: one bounded wait for the next update.
    bool stays_silent(int ms)
    {
        QSignalSpy next(&delivered, &Signals::updated);
        return !next.wait(ms);
    }

    // Each probe gave its log line first, then its row update with index 0.
    void verify_pairs(const QRegularExpression& line) const
    {
        const auto& e = recorder.events;
        QCOMPARE(e.size() % 2, 0);
        for (qsizetype i = 0; i + 1 < e.size(); i += 2) {
            QVERIFY2(e[i].is_log, qPrintable(QStringLiteral("event %1").arg(i)));
            QVERIFY2(line.match(e[i].line).hasMatch(), qPrintable(e[i].line));
            QVERIFY(!e[i + 1].is_log);
            QCOMPARE(e[i + 1].idx, 0);
        }
    }
};

} // namespace

class TestMonitorWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void result_lines_data();
    void result_lines();
    void probes_once_per_interval_and_stops_during_the_wait();
    void overrun_cycle_starts_the_next_at_once();
    void stop_during_a_probe_still_announces_it();
};

void TestMonitorWorker::result_lines_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("line");

    QTest::newRow("success") << "a.b" << 80 << true << 7.0 << reason::ok << QTime(14, 3, 9)
                             << "[14:03:09] OK    a.b:80  7.00ms";
    QTest::newRow("rounded") << "a.b" << 443 << true << 12.3456 << reason::ok << QTime(9, 0, 0)
                             << "[09:00:00] OK    a.b:443  12.35ms";
    QTest::newRow("below a hundredth")
        << "192.0.2.7" << 1 << true << 0.004 << reason::ok << QTime(23, 59, 59)
        << "[23:59:59] OK    192.0.2.7:1  0.00ms";
    QTest::newRow("slow") << "a.b" << 65535 << true << 10000.125 << reason::ok << QTime(0, 0, 0)
                          << "[00:00:00] OK    a.b:65535  10000.13ms";
    for (const char* word :
         {reason::dns, reason::timeout, reason::refused, reason::unreachable, reason::error})
        QTest::newRow(word) << "x-1.example" << 8080 << false << 0.0 << word << QTime(13, 5, 7)
                            << QStringLiteral("[13:05:07] FAIL  x-1.example:8080  %1").arg(word);
}

void TestMonitorWorker::result_lines()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, ok);
    QFETCH(double, ms);
    QFETCH(QString, reason);
    QFETCH(QTime, time);
    QFETCH(QString, line);
    const ProbeResult result{ok, ok ? std::optional(ms) : std::nullopt, reason.toStdString()};
    QCOMPARE(result_line(host.toStdString(), port, result, time), line);
}

void TestMonitorWorker::probes_once_per_interval_and_stops_during_the_wait()
{
    Listener listener;
    Run run(listener.port(), 1.0, 2.0);
    QTRY_VERIFY_WITH_TIMEOUT(run.probes() >= 3, static_cast<int>(4000 * TIME_SCALE));
    // A cycle whose probe is quick lasts the interval.
    QCOMPARE(run.worker->interval(), std::chrono::seconds(1));
    QCOMPARE(run.worker->last_cycle(),
             std::optional(std::chrono::steady_clock::duration(std::chrono::seconds(1))));
    // Stopped during the wait after the third probe.
    const double ended_in = run.stop_and_time_the_end(1.0 * TIME_SCALE);
    QVERIFY2(ended_in >= 0.0 && ended_in < 0.3 * TIME_SCALE, qPrintable(QString::number(ended_in)));
    const int probes = run.probes();
    QVERIFY(run.stays_silent(1200));
    QCOMPARE(run.probes(), probes);
    QCOMPARE(run.recorder.events.size() % 2, 0);

    const QString now = local_time_of_day().toString(QStringLiteral("HH:mm"));
    run.verify_pairs(QRegularExpression(
        QStringLiteral(R"(^\[\d\d:\d\d:\d\d\] OK    127\.0\.0\.1:%1  \d+\.\d\dms$)")
            .arg(listener.port())));
    QVERIFY(run.recorder.events.last().is_log == false);
    const auto& e = run.recorder.events;
    // No wait before the first cycle; then about one probe a second. Each bound is counted
    // from the start, not from the delivery before: a delivery that comes late (a busy
    // machine) only moves itself, and never shrinks the next gap below the interval.
    QVERIFY2(e[0].at_s < 0.5 * TIME_SCALE, qPrintable(QString::number(e[0].at_s)));
    for (qsizetype i = 2; i < e.size(); i += 2) {
        const auto cycle = static_cast<double>(i / 2);
        // Cycle k starts k intervals after the start at the soonest; the worker's waits in
        // steps may add a little to each.
        QVERIFY2(e[i].at_s >= cycle * 0.98 && e[i].at_s < cycle * 1.1 + 0.5 * TIME_SCALE,
                 qPrintable(QStringLiteral("cycle %1 at %2 s").arg(cycle).arg(e[i].at_s)));
    }
    const TargetStats::Snapshot stats = run.target->snapshot();
    QCOMPARE(stats.ok, probes);
    QCOMPARE(stats.fail, 0);
    QCOMPARE(stats.last_reason, std::string(reason::ok));
    QVERIFY(stats.last_ms.has_value());
    QVERIFY(stats.min_avg_max.avg.has_value());
}

void TestMonitorWorker::overrun_cycle_starts_the_next_at_once()
{
    const DroppingListener dropping;
    Run run(dropping.port(), 1.0, 2.0);
    // None until the first cycle's probes are done.
    QVERIFY(!run.worker->last_cycle());
    QTRY_VERIFY_WITH_TIMEOUT(run.probes() >= 2, static_cast<int>(6000 * TIME_SCALE));
    // The cycle lasts as long as its probe, longer than the interval.
    const double cycle_s = std::chrono::duration<double>(*run.worker->last_cycle()).count();
    QVERIFY2(cycle_s >= 1.9 && cycle_s < 2.6 * TIME_SCALE, qPrintable(QString::number(cycle_s)));
    const auto& e = run.recorder.events;
    const double first = e[0].at_s;
    const double second = e[2].at_s;
    // Each probe takes its whole two seconds; the interval adds no pause after it. Both are
    // counted from the start, so that a late first delivery cannot shrink the second.
    QVERIFY2(first >= 1.95 && first < 2.8 * TIME_SCALE, qPrintable(QString::number(first)));
    QVERIFY2(second >= 3.9 && second < 4.8 * TIME_SCALE, qPrintable(QString::number(second)));
    run.verify_pairs(
        QRegularExpression(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\] FAIL  127\.0\.0\.1:%1  TIMEOUT$)")
                               .arg(dropping.port())));
    run.worker->stop();
    const TargetStats::Snapshot stats = run.target->snapshot();
    QCOMPARE(stats.ok, 0);
    QVERIFY(stats.fail >= 2);
    QVERIFY(!stats.min_avg_max.min.has_value());
    QVERIFY(!stats.last_ms.has_value());
    for (const auto& entry : run.target->history())
        QVERIFY(!entry.has_value());
}

void TestMonitorWorker::stop_during_a_probe_still_announces_it()
{
    const DroppingListener dropping;
    Run run(dropping.port(), 1.0, 1.0);
    QVERIFY(run.stays_silent(300));
    QCOMPARE(run.probes(), 0);
    // The probe in flight completes, is recorded and announced; then the thread ends.
    const double ended_in = run.stop_and_time_the_end(2.0 * TIME_SCALE);
    QVERIFY2(ended_in > 0.5 && ended_in < 1.2 * TIME_SCALE, qPrintable(QString::number(ended_in)));
    QTRY_COMPARE_WITH_TIMEOUT(run.recorder.events.size(), 2, static_cast<int>(1000 * TIME_SCALE));
    QVERIFY(run.stays_silent(300));
    QCOMPARE(run.recorder.events.size(), 2);
    run.verify_pairs(QRegularExpression(QStringLiteral(R"(  TIMEOUT$)")));
    QCOMPARE(run.target->snapshot().fail, 1);
    QCOMPARE(run.target->last_reason(), std::string(reason::timeout));
}

QTEST_GUILESS_MAIN(TestMonitorWorker)
#include "test_monitor_worker.moc"
