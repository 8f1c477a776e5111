// Starting and stopping the monitor and drawing each announced result into its row.
#include "main_window.h"
#include "signals.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double failed = std::numeric_limits<double>::quiet_NaN();

QStringList row_cells(const MainWindow& w, int row)
{
    QStringList out;
    for (int c = 1; c < 10; ++c)
        out << w.table->item(row, c)->text();
    return out;
}

QStringList log_lines(const MainWindow& w)
{
    QStringList out;
    for (QTextBlock b = w.log->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Accepts every connection and closes it at once.
class Listener : public QTcpServer {
public:
    Listener()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->close();
                s->deleteLater();
            }
        });
    }
};

} // namespace

class TestLiveTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void row_drawing_data();
    void row_drawing();
    void row_drawing_under_comma_locale_data() { row_drawing_data(); }
    void row_drawing_under_comma_locale();
    void updates_for_rows_past_the_end_are_ignored();
    void a_burst_of_results_is_drawn_in_order();
    void long_history_row_matches_a_plain_computation();
    void start_without_targets_does_nothing();
    void start_while_running_keeps_the_one_run();
    void monitoring_loopback_targets_end_to_end();

private:
    void check_row_drawing();
};

void TestLiveTable::row_drawing_data()
{
    QTest::addColumn<QList<double>>("probes"); // latencies in order; NaN for a refused probe
    QTest::addColumn<QStringList>("cells");    // Status .. Success%
    QTest::addColumn<QColor>("status_colour");

    const QString none = QStringLiteral("\u2014");
    QTest::newRow("first probe fails")
        << QList<double>{failed}
        << QStringList{"OFFLINE", "REFUSED", none, none, none, none, "0", "1", "0.0"}
        << QColor(Qt::red);
    QTest::newRow("one success") << QList<double>{12.3}
                                 << QStringList{"ONLINE", "",  "12.30", "12.30", "12.30",
                                                "12.30",  "1", "0",     "100.0"}
                                 << QColor(Qt::green);
    QTest::newRow("three successes then a failure")
        << QList<double>{10.0, 20.0, 30.0, failed}
        << QStringList{"OFFLINE", "REFUSED", none, "10.00", "20.00", "30.00", "3", "1", "75.0"}
        << QColor(Qt::red);
    QTest::newRow("back online, rounded")
        << QList<double>{failed, 1.5, 2.25, 1234.5678}
        << QStringList{"ONLINE", "", "1234.57", "1.50", "412.77", "1234.57", "3", "1", "75.0"}
        << QColor(Qt::green);
    QTest::newRow("two of three") << QList<double>{failed, 0.004, 0.006}
                                  << QStringList{"ONLINE", "",  "0.01", "0.00", "0.01",
                                                 "0.01",   "2", "1",    "66.7"}
                                  << QColor(Qt::green);
}

void TestLiveTable::check_row_drawing()
{
    QFETCH(QList<double>, probes);
    QFETCH(QStringList, cells);
    QFETCH(QColor, status_colour);

    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    TargetStats& target = *w.target_list()[1];
    for (double ms : probes)
        target.record(std::isnan(ms) ? ProbeResult{false, std::nullopt, "REFUSED"}
                                     : ProbeResult{true, ms, "OK"});
    w.on_row_updated(1);

    QCOMPARE(row_cells(w, 1), cells);
    QCOMPARE(w.table->item(1, 1)->foreground().color(), status_colour);
    QCOMPARE(w.table->item(1, 2)->foreground().color(), QColor(Qt::white));
    QCOMPARE(w.table->item(1, 0)->text(), QStringLiteral("127.0.0.1:2 (127.0.0.1)"));
    // The other row is left as it was.
    QCOMPARE(w.table->item(0, 1)->text(), QStringLiteral("\u2014"));
}

void TestLiveTable::row_drawing()
{
    check_row_drawing();
}

void TestLiveTable::row_drawing_under_comma_locale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    check_row_drawing();
    QLocale::setDefault(before);
}

void TestLiveTable::updates_for_rows_past_the_end_are_ignored()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.target_list()[0]->record({false, std::nullopt, "REFUSED"});
    // As a stopped worker's last announcement would arrive: queued, after the list shrank.
    Q_EMIT w.signals->updated(1);
    Q_EMIT w.signals->updated(-1);
    QCoreApplication::processEvents();
    QCOMPARE(w.table->rowCount(), 1);
    QCOMPARE(w.table->item(0, 1)->text(), QStringLiteral("\u2014"));

    Q_EMIT w.signals->updated(0);
    QTRY_COMPARE(w.table->item(0, 1)->text(), QStringLiteral("OFFLINE"));
}

// A long list's cycle delivers its results in a burst; they are drawn a slice at a time, yet
// every line lands in arrival order, and a line the window writes itself comes after them.
void TestLiveTable::a_burst_of_results_is_drawn_in_order()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    const TargetList& targets = w.target_list();
    const int burst = 3000;
    for (int i = 0; i < burst; ++i) {
        targets[0]->record({false, std::nullopt, "REFUSED"});
        Q_EMIT w.signals->log(QStringLiteral("[00:00:00] FAIL  127.0.0.1:1  #%1").arg(i));
        Q_EMIT w.signals->updated(0);
    }
    // Let some, but not necessarily all, of the burst be drawn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    w.append_log(QStringLiteral("[00:00:01] INFO  Monitoring stopped"));

    const QStringList lines = log_lines(w);
    QCOMPARE(lines.size(), 1 + burst + 1);
    for (int i = 0; i < burst; ++i)
        QCOMPARE(lines[1 + i], QStringLiteral("FAIL [00:00:00] FAIL  127.0.0.1:1  #%1").arg(i));
    QVERIFY(lines.last().endsWith(QStringLiteral("Monitoring stopped")));
    QCOMPARE(w.table->item(0, 8)->text(), QString::number(burst));
}

// The row keeps running figures instead of walking every latency; what it shows must be what
// a walk over the whole list gives.
void TestLiveTable::long_history_row_matches_a_plain_computation()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    TargetStats& t = *w.target_list()[0];
    double x = 0.37;
    for (int i = 0; i < 20000; ++i) {
        x = x * 3.9 * (1.0 - x); // a chaotic but repeatable sequence in (0, 1)
        if (i % 9 == 4)
            t.record({false, std::nullopt, "TIMEOUT"});
        else
            t.record({true, 0.05 + x * 900.0, "OK"});
    }
    t.record({true, 12.345, "OK"});
    w.on_row_updated(0);

    const std::vector<double> all = t.latencies();
    double sum = 0.0;
    for (const double v : all)
        sum += v;
    const double lo = *std::min_element(all.begin(), all.end());
    const double hi = *std::max_element(all.begin(), all.end());
    const auto two = [](double v) { return QString::number(v, 'f', 2); };
    QCOMPARE(w.table->item(0, 3)->text(), QStringLiteral("12.35"));
    QCOMPARE(w.table->item(0, 4)->text(), two(lo));
    QCOMPARE(w.table->item(0, 5)->text(), two(sum / static_cast<double>(all.size())));
    QCOMPARE(w.table->item(0, 6)->text(), two(hi));
    QCOMPARE(w.table->item(0, 7)->text(), QString::number(all.size()));
    QCOMPARE(w.table->item(0, 8)->text(), QString::number(t.fail()));
    const double pct =
        100.0 * static_cast<double>(all.size()) / static_cast<double>(all.size() + t.fail());
    QCOMPARE(w.table->item(0, 9)->text(), QString::number(pct, 'f', 1));
}

void TestLiveTable::start_without_targets_does_nothing()
{
    MainWindow w;
    w.start_monitor();
    QVERIFY(!w.is_monitoring());
    QCOMPARE(log_lines(w).size(), 1);
    w.stop_monitor(); // nothing to stop: nothing logged
    QCOMPARE(log_lines(w).size(), 1);
}

void TestLiveTable::start_while_running_keeps_the_one_run()
{
    Listener listening;
    QVERIFY(listening.listen(QHostAddress::LocalHost));
    MainWindow w;
    w.append_target("127.0.0.1", listening.serverPort());
    w.start_monitor();
    // A second worker here would be orphaned: Stop could never reach it.
    w.start_monitor();
    QCOMPARE(log_lines(w).filter(QStringLiteral("Monitoring started")).size(), 1);
    w.stop_monitor();
    QVERIFY(!w.is_monitoring());

    // Once stopped, results stop: at most the probe in flight still lands.
    QTest::qWait(1000);
    const qint64 probes = w.target_list()[0]->ok() + w.target_list()[0]->fail();
    QTest::qWait(1500);
    QCOMPARE(w.target_list()[0]->ok() + w.target_list()[0]->fail(), probes);
}

void TestLiveTable::monitoring_loopback_targets_end_to_end()
{
    Listener listening;
    QVERIFY(listening.listen(QHostAddress::LocalHost));

    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost));
    const quint16 refused_port = gone.serverPort();
    gone.close();

    // A listener that never accepts, with its one-place queue already taken: further
    // connection attempts are dropped and time out.
    QTcpServer full;
    full.setListenBacklogSize(0);
    QVERIFY(full.listen(QHostAddress::LocalHost));
    full.pauseAccepting();
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, full.serverPort());
    QVERIFY(queued.waitForConnected(2000));

    MainWindow w;
    w.in_interval->setValue(1);
    w.in_timeout->setValue(1);
    const QString a = QStringLiteral("127.0.0.1:%1").arg(listening.serverPort());
    const QString b = QStringLiteral("127.0.0.1:%1").arg(refused_port);
    const QString c = QStringLiteral("127.0.0.1:%1").arg(full.serverPort());
    w.append_target("127.0.0.1", listening.serverPort());
    w.append_target("127.0.0.1", refused_port);
    w.append_target("127.0.0.1", full.serverPort());
    w.update_controls_state();

    QTest::mouseClick(w.btn_start, Qt::LeftButton);
    QVERIFY(w.is_monitoring());
    const int started = log_lines(w).size() - 1;
    QVERIFY(
        log_lines(w)[started].endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));

    const auto probes = [&](int row) {
        return w.table->item(row, 7)->text().toInt() + w.table->item(row, 8)->text().toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT(probes(0) >= 2 && probes(1) >= 2 && probes(2) >= 2, 30000);

    QCOMPARE(w.table->item(0, 1)->text(), QStringLiteral("ONLINE"));
    QCOMPARE(w.table->item(0, 8)->text(), QStringLiteral("0"));
    QCOMPARE(w.table->item(0, 9)->text(), QStringLiteral("100.0"));
    QVERIFY(w.table->item(0, 3)->text().contains(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))));
    QCOMPARE(row_cells(w, 1).mid(0, 2), (QStringList{"OFFLINE", "REFUSED"}));
    QCOMPARE(w.table->item(1, 7)->text(), QStringLiteral("0"));
    QCOMPARE(row_cells(w, 2).mid(0, 2), (QStringList{"OFFLINE", "TIMEOUT"}));
    QCOMPARE(w.table->item(2, 9)->text(), QStringLiteral("0.0"));

    // Result lines follow the start line, one per probe, in list order.
    const QStringList lines = log_lines(w).mid(started + 1);
    QVERIFY(lines.size() >= 6);
    const QString stamp = QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\] ");
    const QStringList expected = {
        "^OK " + stamp + "OK    " + QRegularExpression::escape(a) + "  \\d+\\.\\d\\dms$",
        "^FAIL " + stamp + "FAIL  " + QRegularExpression::escape(b) + "  REFUSED$",
        "^FAIL " + stamp + "FAIL  " + QRegularExpression::escape(c) + "  TIMEOUT$"};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(QRegularExpression(expected[i % 3]).match(lines[i]).hasMatch(),
                 qPrintable(lines[i]));

    QTRY_VERIFY(w.pill_state->text().contains(QStringLiteral("RUNNING \u2022 1/3 ONLINE")));
    QVERIFY(w.pill_uptime->text().contains(QRegularExpression(QStringLiteral("Uptime: \\d+s"))));

    QTest::mouseClick(w.btn_stop, Qt::LeftButton);
    QVERIFY(!w.is_monitoring());
    QVERIFY(log_lines(w).last().endsWith(QStringLiteral("] INFO  Monitoring stopped")));
    QTRY_VERIFY(w.pill_state->text().contains(QStringLiteral("IDLE")));

    // A new run keeps counting where the last one stopped.
    const int refused_before = w.table->item(1, 8)->text().toInt();
    QTest::mouseClick(w.btn_start, Qt::LeftButton);
    QVERIFY(log_lines(w).last().endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));
    QTRY_VERIFY_WITH_TIMEOUT(w.table->item(1, 8)->text().toInt() != refused_before, 30000);
    // At most one late result of the first run can come in beside the new one.
    QVERIFY(w.table->item(1, 8)->text().toInt() >= refused_before + 1);
    QVERIFY(w.table->item(1, 8)->text().toInt() <= refused_before + 2);
    w.stop_monitor();
}

QTEST_MAIN(TestLiveTable)
#include "test_live_table.moc"
