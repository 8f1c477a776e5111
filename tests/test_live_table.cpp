// Starting and stopping the monitor and drawing each announced result into its row.
#include "main_window.h"
#include "row_view.h"
#include "signals.h"
#include "support/loopback.h"
#include "support/window_test.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

QStringList result_texts(const RowView& row)
{
    QStringList out;
    for (const Column column : RESULT_COLUMNS)
        out << row.text(column);
    return out;
}

QStringList result_cells(const MainWindow& w, int row)
{
    QStringList out;
    for (const Column column : RESULT_COLUMNS)
        out << cell_text(w, row, column);
    return out;
}

// A table cell that counts how often its text is set.
class CountingItem : public QTableWidgetItem {
public:
    explicit CountingItem(int& count) : count_(count) {}
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole)
            ++count_;
        QTableWidgetItem::setData(role, value);
    }

private:
    int& count_;
};

} // namespace

class TestLiveTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void row_view_data();
    void row_view();
    void row_view_under_comma_locale_data() { row_view_data(); }
    void row_view_under_comma_locale();
    void drawing_copies_the_view_into_its_row_only();
    void updates_for_rows_past_the_end_are_ignored();
    void a_burst_of_results_is_drawn_in_order();
    void a_row_announced_many_times_in_a_burst_is_drawn_once_per_slice();
    void a_burst_far_past_the_logs_bound_shows_the_latest_state();
    void long_history_row_matches_a_plain_computation();
    void start_without_targets_does_nothing();
    void start_while_running_keeps_the_one_run();
    void monitoring_loopback_targets_end_to_end();

private:
    void check_row_view();
};

void TestLiveTable::row_view_data()
{
    QTest::addColumn<QList<double>>("probes"); // latencies in order; failed_probe for REFUSED
    QTest::addColumn<QStringList>("cells");    // Status .. Success%
    QTest::addColumn<QColor>("status_colour");

    const QString none = QStringLiteral("\u2014");
    QTest::newRow("no probe yet") << QList<double>{}
                                  << QStringList{"OFFLINE", none, none, none, none,
                                                 none,      "0",  "0",  "0.0"}
                                  << QColor(Qt::red);
    QTest::newRow("first probe fails")
        << QList<double>{failed_probe}
        << QStringList{"OFFLINE", "REFUSED", none, none, none, none, "0", "1", "0.0"}
        << QColor(Qt::red);
    QTest::newRow("one success") << QList<double>{12.3}
                                 << QStringList{"ONLINE", "",  "12.30", "12.30", "12.30",
                                                "12.30",  "1", "0",     "100.0"}
                                 << QColor(Qt::green);
    QTest::newRow("three successes then a failure")
        << QList<double>{10.0, 20.0, 30.0, failed_probe}
        << QStringList{"OFFLINE", "REFUSED", none, "10.00", "20.00", "30.00", "3", "1", "75.0"}
        << QColor(Qt::red);
    QTest::newRow("back online, rounded")
        << QList<double>{failed_probe, 1.5, 2.25, 1234.5678}
        << QStringList{"ONLINE", "", "1234.57", "1.50", "412.77", "1234.57", "3", "1", "75.0"}
        << QColor(Qt::green);
    QTest::newRow("two of three") << QList<double>{failed_probe, 0.004, 0.006}
                                  << QStringList{"ONLINE", "",  "0.01", "0.00", "0.01",
                                                 "0.01",   "2", "1",    "66.7"}
                                  << QColor(Qt::green);
}

void TestLiveTable::check_row_view()
{
    QFETCH(QList<double>, probes);
    QFETCH(QStringList, cells);
    QFETCH(QColor, status_colour);

    TargetStats target("127.0.0.1", 1, std::nullopt);
    record_probes(target, probes);
    const RowView row = row_view_for(target.snapshot());

    QCOMPARE(result_texts(row), cells);
    QCOMPARE(row.status_colour, status_colour);
    QCOMPARE(row.reason_colour, QColor(Qt::white));
    QVERIFY(row.text(Column::target).isEmpty());
}

void TestLiveTable::row_view()
{
    check_row_view();
}

void TestLiveTable::row_view_under_comma_locale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    check_row_view();
    QLocale::setDefault(before);
}

void TestLiveTable::drawing_copies_the_view_into_its_row_only()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    TargetStats& target = *w.target_list()[1];
    record_probes(target, {7.0, failed_probe});
    w.draw_row(1);

    const RowView expected = row_view_for(target.snapshot());
    QCOMPARE(result_cells(w, 1), result_texts(expected));
    QCOMPARE(w.table()->item(1, col(Column::status))->foreground().color(), expected.status_colour);
    QCOMPARE(w.table()->item(1, col(Column::reason))->foreground().color(), expected.reason_colour);
    QCOMPARE(cell_text(w, 1, Column::target), QStringLiteral("127.0.0.1:2 (127.0.0.1)"));
    // The other row is left as it was.
    QCOMPARE(result_cells(w, 0), QStringList(COLUMN_COUNT - 1, QStringLiteral("\u2014")));
}

void TestLiveTable::updates_for_rows_past_the_end_are_ignored()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.target_list()[0]->record({false, std::nullopt, reason::refused});
    // As a stopped worker's last announcement would arrive: queued, after the list shrank.
    Q_EMIT w.signals()->updated(1);
    Q_EMIT w.signals()->updated(-1);
    QCoreApplication::processEvents();
    QCOMPARE(w.table()->rowCount(), 1);
    QCOMPARE(cell_text(w, 0, Column::status), QStringLiteral("\u2014"));

    Q_EMIT w.signals()->updated(0);
    QTRY_COMPARE(cell_text(w, 0, Column::status), QStringLiteral("OFFLINE"));
}

// A long list's cycle delivers its results in a burst; they are drawn a slice at a time, yet
// every line lands in arrival order, and a line the window writes itself comes after them.
void TestLiveTable::a_burst_of_results_is_drawn_in_order()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    const TargetList& targets = w.target_list();
    const int burst = LogPane::LOG_LINES_KEPT - 2; // the greeting and all of it stay
    for (int i = 0; i < burst; ++i) {
        targets[0]->record({false, std::nullopt, reason::refused});
        Q_EMIT w.signals()->log(QStringLiteral("[00:00:00] FAIL  127.0.0.1:1  #%1").arg(i));
        Q_EMIT w.signals()->updated(0);
    }
    // Let some, but not necessarily all, of the burst be drawn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    w.append_log(QStringLiteral("[00:00:01] INFO  Monitoring stopped"));

    const QStringList lines = log_texts(w);
    QCOMPARE(lines.size(), 1 + burst + 1);
    for (int i = 0; i < burst; ++i)
        QCOMPARE(lines[1 + i], QStringLiteral("FAIL [00:00:00] FAIL  127.0.0.1:1  #%1").arg(i));
    QVERIFY(lines.last().endsWith(QStringLiteral("Monitoring stopped")));
    QCOMPARE(cell_text(w, 0, Column::fail), QString::number(burst));
}

// Drawing a row reads its record, which already holds the latest result; drawing it again
// for each earlier announcement in the same slice would only repeat the work.
void TestLiveTable::a_row_announced_many_times_in_a_burst_is_drawn_once_per_slice()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    int draws = 0;
    w.table()->setItem(0, col(Column::status), new CountingItem(draws));
    const int burst = 1000;
    for (int i = 0; i < burst; ++i) {
        w.target_list()[0]->record({true, 1.0, reason::ok});
        Q_EMIT w.signals()->updated(0);
        w.target_list()[1]->record({false, std::nullopt, reason::refused});
        Q_EMIT w.signals()->updated(1);
    }
    QTRY_COMPARE(cell_text(w, 1, Column::fail), QString::number(burst));
    QCOMPARE(cell_text(w, 0, Column::ok), QString::number(burst));
    // Announcements alone take a slice or two, never one draw each.
    QVERIFY2(draws >= 1 && draws <= 4, qPrintable(QString::number(draws)));
}

// At a high probe rate the window falls behind no further than one drawing: the log shows the
// newest lines in the order sent (older ones waiting are dropped unseen, the log would drop
// them anyway), a line the window writes keeps its place among them, and every row shows its
// record's latest result.
void TestLiveTable::a_burst_far_past_the_logs_bound_shows_the_latest_state()
{
    MainWindow w;
    constexpr int targets = 25;
    for (int port = 1; port <= targets; ++port)
        w.append_target("127.0.0.1", port);
    QTextDocument* document = w.log()->document();
    qsizetype drawn = 0; // characters ever added to the log from here on
    connect(document, &QTextDocument::contentsChange, this,
            [&drawn](int, int, int added) { drawn += added; });

    int sent = 0;
    const auto result_line = [](int i) {
        return QStringLiteral("[00:00:00] FAIL  127.0.0.1:%1  #%2").arg(1 + i % targets).arg(i);
    };
    const auto send = [&](int count) {
        for (int end = sent + count; sent < end; ++sent) {
            const int row = sent % targets;
            w.target_list()[static_cast<std::size_t>(row)]->record(
                {sent % 3 == 0, 1.0 + sent, sent % 3 == 0 ? reason::ok : reason::refused});
            Q_EMIT w.signals()->log(result_line(sent));
            Q_EMIT w.signals()->updated(row);
        }
    };
    const int burst = 10 * LogPane::LOG_LINES_KEPT;
    send(burst);
    // Delivered, not yet drawn: the window's own line comes after all of them.
    QCoreApplication::sendPostedEvents();
    w.append_log(QStringLiteral("[00:00:01] INFO  Monitoring stopped"));
    send(100); // a stopped worker's last results, after it
    QTRY_VERIFY(document->lastBlock().text().endsWith(result_line(sent - 1)));

    const QStringList lines = log_texts(w);
    const int after = 100;
    const qsizetype info = lines.size() - after - 1;
    QVERIFY(lines[info].endsWith(QStringLiteral("INFO  Monitoring stopped")));
    for (int k = 0; k < after; ++k)
        QCOMPARE(lines[info + 1 + k], QStringLiteral("FAIL ") + result_line(burst + k));
    // Before it, the burst's newest lines without a gap, as many as the log keeps.
    int shown = 0;
    while (info - shown - 1 >= 0 && lines[info - shown - 1].contains(QLatin1Char('#'))) {
        QCOMPARE(lines[info - shown - 1], QStringLiteral("FAIL ") + result_line(burst - shown - 1));
        ++shown;
    }
    QVERIFY2(shown >= LogPane::LOG_LINES_KEPT - 1, qPrintable(QString::number(shown)));
    QVERIFY(lines.size() <= LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP);
    // Only about a log's worth of lines was ever drawn, not the whole burst (ten times that).
    const qsizetype longest = result_line(sent).size() + 6;
    QVERIFY2(drawn <= 2 * (LogPane::LOG_LINES_KEPT + after) * longest,
             qPrintable(QString::number(drawn)));

    for (int row = 0; row < targets; ++row) {
        const TargetStats::Snapshot latest =
            w.target_list()[static_cast<std::size_t>(row)]->snapshot();
        QCOMPARE(result_cells(w, row), result_texts(row_view_for(latest)));
    }
}

// The row keeps running figures instead of walking every latency; what it shows must be what
// a walk over the whole list gives.
void TestLiveTable::long_history_row_matches_a_plain_computation()
{
    TargetStats t("127.0.0.1", 1, std::nullopt);
    std::vector<double> all;
    std::int64_t fails = 0;
    const auto success = [&](double ms) {
        t.record({true, ms, reason::ok});
        all.push_back(ms);
    };
    double x = 0.37;
    for (int i = 0; i < 20000; ++i) {
        x = x * 3.9 * (1.0 - x); // a chaotic but repeatable sequence in (0, 1)
        if (i % 9 == 4) {
            t.record({false, std::nullopt, reason::timeout});
            ++fails;
        } else {
            success(0.05 + x * 900.0);
        }
    }
    success(12.345);
    const RowView row = row_view_for(t.snapshot());

    double sum = 0.0;
    for (const double v : all)
        sum += v;
    const double lo = *std::min_element(all.begin(), all.end());
    const double hi = *std::max_element(all.begin(), all.end());
    const auto two = [](double v) { return QString::number(v, 'f', 2); };
    QCOMPARE(row.text(Column::last_ms), QStringLiteral("12.35"));
    QCOMPARE(row.text(Column::min), two(lo));
    QCOMPARE(row.text(Column::avg), two(sum / static_cast<double>(all.size())));
    QCOMPARE(row.text(Column::max), two(hi));
    QCOMPARE(row.text(Column::ok), QString::number(all.size()));
    QCOMPARE(row.text(Column::fail), QString::number(fails));
    const double pct = 100.0 * static_cast<double>(all.size()) /
                       static_cast<double>(static_cast<std::int64_t>(all.size()) + fails);
    QCOMPARE(row.text(Column::success_pct), QString::number(pct, 'f', 1));
}

void TestLiveTable::start_without_targets_does_nothing()
{
    MainWindow w;
    w.start_monitor();
    QVERIFY(!w.is_monitoring());
    QCOMPARE(log_texts(w).size(), 1);
    w.stop_monitor(); // nothing to stop: nothing logged
    QCOMPARE(log_texts(w).size(), 1);
}

void TestLiveTable::start_while_running_keeps_the_one_run()
{
    AcceptingListener listening;
    QVERIFY(listening.isListening());
    MainWindow w;
    w.append_target("127.0.0.1", listening.port());
    w.start_monitor();
    // A second worker here would be orphaned: Stop could never reach it.
    w.start_monitor();
    QCOMPARE(log_texts(w).filter(QStringLiteral("Monitoring started")).size(), 1);
    QTRY_VERIFY(cell_text(w, 0, Column::ok).toInt() >= 1);
    w.stop_monitor();
    QVERIFY(!w.is_monitoring());

    // Once stopped, results stop: at most the probe in flight still lands. Two intervals
    // would bring two more results from a worker that kept running.
    QSignalSpy lines(w.log()->document(), &QTextDocument::blockCountChanged);
    QVERIFY(!QTest::qWaitFor([&] { return lines.count() > 1; }, 2500));
}

void TestLiveTable::monitoring_loopback_targets_end_to_end()
{
    AcceptingListener listening;
    QVERIFY(listening.isListening());
    RefusingPort refusing;
    DroppingListener dropping; // attempts there time out

    MainWindow w;
    w.in_interval()->setValue(1);
    w.in_timeout()->setValue(1);
    const QString a = QStringLiteral("127.0.0.1:%1").arg(listening.port());
    const QString b = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    const QString c = QStringLiteral("127.0.0.1:%1").arg(dropping.port());
    w.append_target("127.0.0.1", listening.port());
    w.append_target("127.0.0.1", refusing.port());
    w.append_target("127.0.0.1", dropping.port());
    w.update_controls_state();

    QTest::mouseClick(w.btn_start(), Qt::LeftButton);
    QVERIFY(w.is_monitoring());
    const int started = log_texts(w).size() - 1;
    QVERIFY(
        log_texts(w)[started].endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));

    const auto probes = [&](int row) {
        return cell_text(w, row, Column::ok).toInt() + cell_text(w, row, Column::fail).toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT(probes(0) >= 2 && probes(1) >= 2 && probes(2) >= 2, 30000);

    QCOMPARE(cell_text(w, 0, Column::status), QStringLiteral("ONLINE"));
    QCOMPARE(cell_text(w, 0, Column::fail), QStringLiteral("0"));
    QCOMPARE(cell_text(w, 0, Column::success_pct), QStringLiteral("100.0"));
    QVERIFY(cell_text(w, 0, Column::last_ms)
                .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))));
    QCOMPARE(result_cells(w, 1).mid(0, 2), (QStringList{"OFFLINE", "REFUSED"}));
    QCOMPARE(cell_text(w, 1, Column::ok), QStringLiteral("0"));
    QCOMPARE(result_cells(w, 2).mid(0, 2), (QStringList{"OFFLINE", "TIMEOUT"}));
    QCOMPARE(cell_text(w, 2, Column::success_pct), QStringLiteral("0.0"));

    // Result lines follow the start line, one per probe, in list order.
    const QStringList lines = log_texts(w).mid(started + 1);
    QVERIFY(lines.size() >= 6);
    const QString stamp = QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\] ");
    const QStringList expected = {
        "^OK " + stamp + "OK    " + QRegularExpression::escape(a) + "  \\d+\\.\\d\\dms$",
        "^FAIL " + stamp + "FAIL  " + QRegularExpression::escape(b) + "  REFUSED$",
        "^FAIL " + stamp + "FAIL  " + QRegularExpression::escape(c) + "  TIMEOUT$"};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(QRegularExpression(expected[i % 3]).match(lines[i]).hasMatch(),
                 qPrintable(lines[i]));

    QTRY_VERIFY(w.pill_state()->text().contains(QStringLiteral("RUNNING \u2022 1/3 ONLINE")));
    QVERIFY(w.pill_uptime()->text().contains(QRegularExpression(QStringLiteral("Uptime: \\d+s"))));
    // The pace: two cycles are done, so the last one's length is known.
    QVERIFY2(QRegularExpression(QStringLiteral("^Last cycle: \\d+\\.\\d s \\(interval: 1 s\\)\n"))
                 .match(w.pill_state()->toolTip())
                 .hasMatch(),
             qPrintable(w.pill_state()->toolTip()));

    QTest::mouseClick(w.btn_stop(), Qt::LeftButton);
    QVERIFY(!w.is_monitoring());
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Monitoring stopped")));
    QTRY_VERIFY(w.pill_state()->text().contains(QStringLiteral("IDLE")));
    QVERIFY(w.pill_state()->toolTip().isEmpty());

    // A new run keeps counting where the last one stopped.
    const int refused_before = cell_text(w, 1, Column::fail).toInt();
    QTest::mouseClick(w.btn_start(), Qt::LeftButton);
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));
    QTRY_VERIFY_WITH_TIMEOUT(cell_text(w, 1, Column::fail).toInt() != refused_before, 30000);
    // At most one late result of the first run can come in beside the new one.
    QVERIFY(cell_text(w, 1, Column::fail).toInt() >= refused_before + 1);
    QVERIFY(cell_text(w, 1, Column::fail).toInt() <= refused_before + 2);
    w.stop_monitor();
}

QTEST_MAIN(TestLiveTable)
#include "test_live_table.moc"
