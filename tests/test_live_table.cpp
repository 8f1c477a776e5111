// Starting and stopping the monitor and drawing each announced result into its row.
#include "main_window.h"
#include "results_table/row_view.h"
#include "signals.h"
#include "support/loopback.h"
#include "support/timing.h"
#include "support/window_test.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// Follows probe results from a target's record to the text and colours of its table row, at three
// depths. The row view is first built straight from a hand-filled record. Windows then get records
// filled by hand, with drawing asked for directly or through the bridge's signal. Last come real
// runs against loopback ports that accept, refuse or drop. Results reach the table from the event
// loop after they are recorded, so checks that depend on them wait first. The two text helpers
// list the result columns in one shared order, which lets a view, a table row and an expected list
// be compared whole.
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

} // namespace

// The status a row's results were last drawn with: none before the first.
using DrawnStatus = std::optional<bool>;
// Lets the optional status travel inside a QVariant, which is how Qt Test stores the values of a
// data column and hands them back to QFETCH.
Q_DECLARE_METATYPE(DrawnStatus)

class TestLiveTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void row_view_data();
    void row_view();
    // Qt Test pairs a test with its data by the _data suffix, so forwarding here runs the very
    // same rows under the other locale.
    void row_view_under_comma_locale_data() { row_view_data(); }
    void row_view_under_comma_locale();
    void drawing_copies_the_view_into_its_row_only();
    void updates_for_rows_past_the_end_are_ignored();
    void long_history_row_matches_a_plain_computation();
    void start_without_targets_does_nothing();
    void start_while_running_keeps_the_one_run();
    void monitoring_loopback_targets_end_to_end();

private:
    // Kept out of the slots, because Qt Test would run a private slot as a test of its own,
    // without the data rows it fetches.
    void check_row_view();
};

// Each row gives the probes, the status last drawn, and the nine expected cells in the order
// Status, Reason, Last, Min, Avg, Max, OK, FAIL, Success%. The drawn status is a separate input
// because it can lag behind the record, as the last two rows show.
void TestLiveTable::row_view_data()
{
    QTest::addColumn<QList<double>>("probes"); // latencies in order; failed_probe for REFUSED
    QTest::addColumn<DrawnStatus>("drawn");    // the status the results were last drawn with
    QTest::addColumn<QStringList>("cells");    // Status .. Success%
    QTest::addColumn<QColor>("status_colour");

    const QString none = QStringLiteral("\u2014");
    // With nothing recorded even the counters show a dash, not 0, and an invalid QColor stands for
    // a colour that is not set.
    QTest::newRow("no probe yet") << QList<double>{} << DrawnStatus{}
                                  << QStringList(COLUMN_COUNT - 1, none) << QColor();
    // One failure is enough to turn the counters and the percentage into numbers, while the four
    // latency cells stay dashes because no success has supplied a figure.
    QTest::newRow("first probe fails")
        << QList<double>{failed_probe} << DrawnStatus{false}
        << QStringList{"OFFLINE", "REFUSED", none, none, none, none, "0", "1", "0.0"}
        << QColor(Qt::red);
    // Once a status is drawn, an empty reason is blank text and no longer the dash.
    QTest::newRow("one success") << QList<double>{12.3} << DrawnStatus{true}
                                 << QStringList{"ONLINE", "",  "12.30", "12.30", "12.30",
                                                "12.30",  "1", "0",     "100.0"}
                                 << QColor(Qt::green);
    // The newest probe failed, so Last falls back to a dash, yet Min, Avg and Max keep the figures
    // of the three successes. Success% is 3 of 4, or 75.0.
    QTest::newRow("three successes then a failure")
        << QList<double>{10.0, 20.0, 30.0, failed_probe} << DrawnStatus{false}
        << QStringList{"OFFLINE", "REFUSED", none, "10.00", "20.00", "30.00", "3", "1", "75.0"}
        << QColor(Qt::red);
    // The failure adds nothing to the average: (1.5 + 2.25 + 1234.5678) / 3 is 412.7726, shown as
    // 412.77. Dividing by all four probes would give 309.58.
    QTest::newRow("back online, rounded")
        << QList<double>{failed_probe, 1.5, 2.25, 1234.5678} << DrawnStatus{true}
        << QStringList{"ONLINE", "", "1234.57", "1.50", "412.77", "1234.57", "3", "1", "75.0"}
        << QColor(Qt::green);
    // Rounding is for display only: 0.004 shows as 0.00 and 0.006 as 0.01, but the average is
    // taken from the unrounded values, 0.005, and shows as 0.01.
    QTest::newRow("two of three") << QList<double>{failed_probe, 0.004, 0.006} << DrawnStatus{true}
                                  << QStringList{"ONLINE", "",  "0.01", "0.00", "0.01",
                                                 "0.01",   "2", "1",    "66.7"}
                                  << QColor(Qt::green);
    // A result newer than the last drawing: the figures are the record's, the status stays
    // the one drawn, and no reason contradicts it.
    QTest::newRow("a failure not drawn yet")
        << QList<double>{10.0, failed_probe} << DrawnStatus{true}
        << QStringList{"ONLINE", "", none, "10.00", "10.00", "10.00", "1", "1", "50.0"}
        << QColor(Qt::green);
    // The mirror case: the record ends in a success, so Last shows 5.00, while the drawn status is
    // still OFFLINE. The reason is blank because the newest result has none to give.
    QTest::newRow("a success not drawn yet")
        << QList<double>{failed_probe, 5.0} << DrawnStatus{false}
        << QStringList{"OFFLINE", "", "5.00", "5.00", "5.00", "5.00", "1", "1", "50.0"}
        << QColor(Qt::red);
}

// Shared body of both row view tests. A failing QCOMPARE returns only from this function, so the
// caller still runs whatever follows the call.
void TestLiveTable::check_row_view()
{
    QFETCH(QList<double>, probes);
    QFETCH(DrawnStatus, drawn);
    QFETCH(QStringList, cells);
    QFETCH(QColor, status_colour);

    // Nothing connects to this address; the probes are recorded by hand and the view is built from
    // a snapshot of them.
    TargetStats target("127.0.0.1", 1, std::nullopt);
    record_probes(target, probes);
    const RowView row = row_view_for(target.snapshot(), drawn);

    QCOMPARE(result_texts(row), cells);
    QCOMPARE(row.status_colour, status_colour);
    // Before the first result the cells take the table's own colours.
    QCOMPARE(row.reason_colour, drawn ? QColor(Qt::white) : QColor());
    // The view carries results only, so its Target text must stay empty.
    QVERIFY(row.text(Column::target).isEmpty());
}

void TestLiveTable::row_view()
{
    check_row_view();
}

void TestLiveTable::row_view_under_comma_locale()
{
    // A default-constructed QLocale copies the current default, which is put back at the end
    // because the setting is process-wide and would leak into later tests. The restore also runs
    // after a failed comparison, since that leaves only check_row_view.
    const QLocale before;
    // German writes a decimal comma, so a figure formatted through the default locale would read
    // 12,30 and miss the expected 12.30.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    check_row_view();
    QLocale::setDefault(before);
}

void TestLiveTable::drawing_copies_the_view_into_its_row_only()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 2);
    TargetStats& target = *records(w)[1];
    // A success followed by a failure fills every kind of cell: Min, Avg and Max hold figures,
    // Last is a dash and the reason is set.
    record_probes(target, {7.0, failed_probe});
    draw_rows_now(w, {1});

    // Drawn OFFLINE, as its newest result says.
    const RowView expected = row_view_for(target.snapshot(), false);
    QCOMPARE(result_cells(w, 1), result_texts(expected));
    QCOMPARE(results_table(w)->item(1, col(Column::status))->foreground().color(),
             expected.status_colour);
    QCOMPARE(results_table(w)->item(1, col(Column::reason))->foreground().color(),
             expected.reason_colour);
    // Target lies outside the result columns compared above, so it is checked on its own.
    QCOMPARE(cell_text(w, 1, Column::target), QStringLiteral("127.0.0.1:2 (127.0.0.1)"));
    // The other row is left as it was.
    QCOMPARE(result_cells(w, 0), QStringList(COLUMN_COUNT - 1, QStringLiteral("\u2014")));
}

void TestLiveTable::updates_for_rows_past_the_end_are_ignored()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    // Recorded but not announced, so row 0 has a result waiting. If a bad index were taken for row
    // 0, its status would change from the dash to OFFLINE.
    records(w)[0]->record({false, std::nullopt, reason::refused});
    // As a stopped worker's last announcement would arrive: after the list shrank. The
    // drawing that takes them must have run before the table is read.
    QSignalSpy drawings(drawing(w), &ResultsDrawing::drawn);
    // With one row the only valid index is 0, so 1 is just past the end and -1 just before the
    // start.
    Q_EMIT bridge(w)->updated(1);
    Q_EMIT bridge(w)->updated(-1);
    // wait() counts only signals that arrive while it runs, so this relies on the drawing
    // happening later, from the event loop, and not inside the emits above.
    QVERIFY(drawings.wait(static_cast<int>(5000 * TIME_SCALE)));
    QCOMPARE(results_table(w)->rowCount(), 1);
    QCOMPARE(cell_text(w, 0, Column::status), QStringLiteral("\u2014"));

    // A valid index then draws the waiting failure, which shows that the bad ones did not stop
    // later updates.
    Q_EMIT bridge(w)->updated(0);
    QTRY_COMPARE(cell_text(w, 0, Column::status), QStringLiteral("OFFLINE"));
}

// The row keeps running figures instead of walking every latency; what it shows must be what
// a walk over the whole list gives.
void TestLiveTable::long_history_row_matches_a_plain_computation()
{
    TargetStats t("127.0.0.1", 1, std::nullopt);
    std::vector<double> all;
    std::int64_t fails = 0;
    // Feeds the record and the plain list together. Failures skip the list, so the walk below
    // covers successes only.
    const auto success = [&](double ms) {
        t.record({true, ms, reason::ok});
        all.push_back(ms);
    };
    double x = 0.37;
    for (int i = 0; i < 20000; ++i) {
        x = x * 3.9 * (1.0 - x); // a chaotic but repeatable sequence in (0, 1)
        // Every ninth probe fails, first at i = 4, which gives 2222 failures and 17778 successes
        // in 20000 rounds.
        if (i % 9 == 4) {
            t.record({false, std::nullopt, reason::timeout});
            ++fails;
        } else {
            success(0.05 + x * 900.0);
        }
    }
    // Ending on a known success fixes what Last must show whatever the sequence produced.
    success(12.345);
    const RowView row = row_view_for(t.snapshot(), true);

    double sum = 0.0;
    for (const double v : all)
        sum += v;
    const double lo = *std::min_element(all.begin(), all.end());
    const double hi = *std::max_element(all.begin(), all.end());
    const auto two = [](double v) { return QString::number(v, 'f', 2); };
    QCOMPARE(row.text(Column::last_ms), QStringLiteral("12.35"));
    QCOMPARE(row.text(Column::min), two(lo));
    // Compared as shown text, so tiny floating-point differences between a running average and
    // this sum matter only if they change the second decimal.
    QCOMPARE(row.text(Column::avg), two(sum / static_cast<double>(all.size())));
    QCOMPARE(row.text(Column::max), two(hi));
    QCOMPARE(row.text(Column::ok), QString::number(all.size()));
    QCOMPARE(row.text(Column::fail), QString::number(fails));
    // Here 17779 successes out of 20001 probes come to 88.9.
    const double pct = 100.0 * static_cast<double>(all.size()) /
                       static_cast<double>(static_cast<std::int64_t>(all.size()) + fails);
    QCOMPARE(row.text(Column::success_pct), QString::number(pct, 'f', 1));
}

void TestLiveTable::start_without_targets_does_nothing()
{
    MainWindow w;
    QVERIFY(!button(w, QStringLiteral("Start monitoring"))->isEnabled());
    // click() does nothing on a disabled button, so the single log line is still the greeting.
    button(w, QStringLiteral("Start monitoring"))->click();
    QVERIFY(!monitoring(w));
    QCOMPARE(log_texts(w).size(), 1);
    button(w, QStringLiteral("Stop"))->click(); // nothing to stop: nothing logged
    QCOMPARE(log_texts(w).size(), 1);
}

void TestLiveTable::start_while_running_keeps_the_one_run()
{
    // Declared before the window, so it is destroyed after it and keeps accepting while the window
    // exists.
    AcceptingListener listening;
    QVERIFY(listening.isListening());
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), listening.port());
    QPushButton* start = button(w, QStringLiteral("Start monitoring"));
    start->click();
    // A second worker here would be orphaned: Stop could never reach it.
    QVERIFY(!start->isEnabled());
    start->click();
    QCOMPARE(log_texts(w).filter(QStringLiteral("Monitoring started")).size(), 1);
    // Waits for a real result first, so that Stop is tried on a worker that is known to be
    // probing.
    QTRY_VERIFY(cell_text(w, 0, Column::ok).toInt() >= 1);
    button(w, QStringLiteral("Stop"))->click();
    QVERIFY(!monitoring(w));

    // Once stopped, results stop: at most the probe in flight still lands. Two intervals
    // would bring two more results from a worker that kept running.
    QSignalSpy lines(activity_log(w)->document(), &QTextDocument::blockCountChanged);
    // qWaitFor gives up with false after 2.5 s, so the passing case always takes that long. The
    // window starts with an interval of 1 s, which fits two further cycles into the wait.
    QVERIFY(!QTest::qWaitFor([&] { return lines.count() > 1; }, 2500));
}

void TestLiveTable::monitoring_loopback_targets_end_to_end()
{
    AcceptingListener listening;
    QVERIFY(listening.isListening());
    RefusingPort refusing;
    DroppingListener dropping; // attempts there time out

    MainWindow w;
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(1);
    const QString a = QStringLiteral("127.0.0.1:%1").arg(listening.port());
    const QString b = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    const QString c = QStringLiteral("127.0.0.1:%1").arg(dropping.port());
    add_by_hand(w, QStringLiteral("127.0.0.1"), listening.port());
    add_by_hand(w, QStringLiteral("127.0.0.1"), refusing.port());
    add_by_hand(w, QStringLiteral("127.0.0.1"), dropping.port());

    QTest::mouseClick(button(w, QStringLiteral("Start monitoring")), Qt::LeftButton);
    QVERIFY(monitoring(w));
    // Index of the start line, taken before any wait, so the result lines can later be cut out
    // from the next index on.
    const int started = log_texts(w).size() - 1;
    QVERIFY(
        log_texts(w)[started].endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));

    // A dash converts to 0, so a row without results counts as zero probes.
    const auto probes = [&](int row) {
        return cell_text(w, row, Column::ok).toInt() + cell_text(w, row, Column::fail).toInt();
    };
    // Two probes on each target guarantee the six result lines checked below and one complete
    // cycle for the tooltip. The dropping target spends its whole timeout on each probe, hence the
    // generous limit.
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

    // Only the accepting target is online, hence 1/3. The pill may be refreshed later than the
    // table, so this waits.
    QTRY_VERIFY(pill(w, QStringLiteral("Monitoring state:"))
                    ->text()
                    .contains(QStringLiteral("RUNNING \u2022 1/3 ONLINE")));
    QVERIFY(pill(w, QStringLiteral("Uptime:"))
                ->text()
                .contains(QRegularExpression(QStringLiteral("Uptime: \\d+s"))));
    // The pace: two cycles are done, so the last one's length is known.
    QVERIFY2(QRegularExpression(QStringLiteral("^Last cycle: \\d+\\.\\d s \\(interval: 1 s\\)\n"))
                 .match(pill(w, QStringLiteral("Monitoring state:"))->toolTip())
                 .hasMatch(),
             qPrintable(pill(w, QStringLiteral("Monitoring state:"))->toolTip()));

    QTest::mouseClick(button(w, QStringLiteral("Stop")), Qt::LeftButton);
    QVERIFY(!monitoring(w));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Monitoring stopped")));
    QTRY_VERIFY(
        pill(w, QStringLiteral("Monitoring state:"))->text().contains(QStringLiteral("IDLE")));
    QVERIFY(pill(w, QStringLiteral("Monitoring state:"))->toolTip().isEmpty());

    // A new run keeps counting where the last one stopped.
    const int refused_before = cell_text(w, 1, Column::fail).toInt();
    QTest::mouseClick(button(w, QStringLiteral("Start monitoring")), Qt::LeftButton);
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Monitoring started (3 targets)")));
    // Waits for any change, not just a rise, so a counter that started over would end the wait and
    // fail the next check. From 2, the allowed values are 3 and 4.
    QTRY_VERIFY_WITH_TIMEOUT(cell_text(w, 1, Column::fail).toInt() != refused_before, 30000);
    // At most one late result of the first run can come in beside the new one.
    QVERIFY(cell_text(w, 1, Column::fail).toInt() >= refused_before + 1);
    QVERIFY(cell_text(w, 1, Column::fail).toInt() <= refused_before + 2);
    button(w, QStringLiteral("Stop"))->click();
}

QTEST_MAIN(TestLiveTable)
#include "test_live_table.moc"
