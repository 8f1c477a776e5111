// How results reach the window: left by workers in an inbox on their own threads, drawn
// together in one drawing, the log showing what a person can read and accounting for the rest.
#include "activity_log/log_pace.h"
#include "host.h"
#include "main_window.h"
#include "results_feed/result_inbox.h"
#include "results_feed/results_drawing.h"
#include "signals.h"
#include "support/answered_dialogs.h"
#include "support/timing.h"
#include "support/window_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// How long a test waits for a drawing that is due within a period: far more than it takes,
// so that only a drawing that never comes fails, on a busy machine and under the sanitizers.
constexpr int DRAWING_WAIT_MS = static_cast<int>(5000 * TIME_SCALE);

// "[00:00:00] OK    127.0.0.1:{port}  {n}.00ms": the n-th result of the target on `port`.
QString numbered_line(int port, int n)
{
    return QStringLiteral("[00:00:00] OK    127.0.0.1:%1  %2.00ms").arg(port).arg(n);
}

// Sends `count` results for `w`'s targets in turn, as a worker does: the record, then the line,
// then the position. Target k is on port k + 1; `sent` counts every result so far. Returns the
// last line sent.
QString send_results(MainWindow& w, int count, int& sent)
{
    const auto targets = static_cast<int>(records(w).size());
    QString line;
    for (const int end = sent + count; sent < end; ++sent) {
        const int position = sent % targets;
        TargetStats& target = *records(w)[static_cast<std::size_t>(position)];
        target.record({true, 1.0, reason::ok});
        line = numbered_line(position + 1, static_cast<int>(target.snapshot().ok));
        Q_EMIT bridge(w)->log(line);
        Q_EMIT bridge(w)->updated(position);
    }
    return line;
}

// Adds the loopback targets on ports 1..`count`, as a person would.
void add_targets(MainWindow& w, int count)
{
    for (int port = 1; port <= count; ++port)
        add_by_hand(w, QStringLiteral("127.0.0.1"), port);
}

// Lines the log shows that note lines not shown, and how many lines they count.
std::int64_t noted_not_shown(const MainWindow& w)
{
    static const QRegularExpression note(
        QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] \u2026 (\\d+) lines not shown$"));
    std::int64_t count = 0;
    for (const QString& line : log_texts(w)) {
        const QRegularExpressionMatch m = note.match(line);
        if (m.hasMatch())
            count += m.captured(1).toLongLong();
    }
    return count;
}

} // namespace

class TestResultsDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void the_inbox_keeps_each_writers_order();
    void the_inbox_wakes_once_per_hand_over();
    void the_pace_shares_what_waits_data();
    void the_pace_shares_what_waits();
    void the_table_shows_what_the_log_shows();
    void window_lines_keep_their_place();
    void window_lines_are_never_lost_in_a_flood();
    void a_flood_is_accounted_for_to_the_line();
    void nothing_is_skipped_at_a_thousand_results_a_second();
    void a_burst_costs_a_few_drawings();
};

// Two workers (an old one finishing its last probe beside a new one) leave lines at once:
// each one's lines stay in the order it sent them, and none is lost below the bound.
void TestResultsDrawing::the_inbox_keeps_each_writers_order()
{
    constexpr int per_writer = 20000;
    std::atomic<int> wakes{0};
    ResultInbox inbox(2 * per_writer, [&wakes] { ++wakes; });
    Signals signals;
    QObject::connect(
        &signals, &Signals::log, &signals, [&inbox](const QString& line) { inbox.add_line(line); },
        Qt::DirectConnection);
    QObject::connect(
        &signals, &Signals::updated, &signals,
        [&inbox](int position) { inbox.flag_position(position); }, Qt::DirectConnection);
    const auto write = [&signals](QChar who, int position) {
        for (int i = 0; i < per_writer; ++i) {
            Q_EMIT signals.log(QStringLiteral("%1%2").arg(who).arg(i));
            Q_EMIT signals.updated(position);
        }
    };
    ResultInbox::Batch batch, part;
    const ResultInbox::Pacing take_all = [](std::size_t waiting, std::size_t dropped) {
        return LogPace::Share{0, waiting, dropped};
    };
    std::thread old_worker(write, QLatin1Char('a'), 0);
    std::thread new_worker(write, QLatin1Char('b'), 1);
    // Taken while they write, as drawings do.
    for (int i = 0; i < 50; ++i) {
        inbox.hand_over(part, take_all);
        batch.lines.insert(batch.lines.end(), part.lines.begin(), part.lines.end());
        QCOMPARE(part.not_shown, std::size_t{0});
        std::this_thread::yield();
    }
    old_worker.join();
    new_worker.join();
    inbox.hand_over(part, take_all);
    batch.lines.insert(batch.lines.end(), part.lines.begin(), part.lines.end());

    int next[2] = {0, 0};
    for (const QString& line : batch.lines) {
        const int who = line.startsWith(QLatin1Char('a')) ? 0 : 1;
        QCOMPARE(line.mid(1).toInt(), next[who]);
        ++next[who];
    }
    QCOMPARE(next[0], per_writer);
    QCOMPARE(next[1], per_writer);
}

// However many results arrive, the GUI thread hears of them once until it is handed them.
void TestResultsDrawing::the_inbox_wakes_once_per_hand_over()
{
    int wakes = 0;
    ResultInbox inbox(3, [&wakes] { ++wakes; });
    for (int i = 0; i < 5; ++i) {
        inbox.add_line(QString::number(i));
        inbox.flag_position(i % 2);
    }
    QCOMPARE(wakes, 1);
    // The pace skips the oldest waiting line and leaves the newest for the next hand-over.
    ResultInbox::Batch batch;
    inbox.hand_over(batch, [](std::size_t waiting, std::size_t dropped) {
        return LogPace::Share{1, waiting - 2, dropped + 1};
    });
    QCOMPARE(batch.lines, (std::vector<QString>{"3"}));
    QCOMPARE(batch.not_shown, std::size_t{3});
    QVERIFY(batch.lines_left);
    QCOMPARE(batch.positions, (std::vector<int>{0, 1}));
    inbox.flag_position(1);
    QCOMPARE(wakes, 2);
    inbox.hand_over(batch, [](std::size_t waiting, std::size_t dropped) {
        return LogPace::Share{0, waiting, dropped};
    });
    QCOMPARE(batch.positions, std::vector<int>{1});
    QCOMPARE(batch.lines, (std::vector<QString>{"4"}));
    QCOMPARE(batch.not_shown, std::size_t{0});
    QVERIFY(!batch.lines_left);
}

// The log's pace, drawing after drawing: `waiting` lines (after `dropped` dropped ones) and
// `own` window lines, `after_ms` after the drawing before; what it skips, shows and notes.
using PaceStep = std::array<int, 7>; // after_ms, waiting, dropped, own, skipped, shown, noted

void TestResultsDrawing::the_pace_shares_what_waits_data()
{
    QTest::addColumn<QList<PaceStep>>("steps");
    constexpr int burst = static_cast<int>(LogPace::LINES_IN_A_BURST);
    constexpr int per_drawing = static_cast<int>(LogPace::LINES_PER_DRAWING);
    QTest::newRow("a thousand a second, every line shown")
        << QList<PaceStep>{{0, 1000, 0, 0, 0, per_drawing, 0},
                           {50, 700, 0, 0, 0, per_drawing, 0},
                           {50, 400, 0, 0, 0, per_drawing, 0},
                           {50, 100, 0, 0, 0, 100, 0},
                           {850, 1000, 0, 0, 0, per_drawing, 0}};
    // 100,000 a second: the inbox keeps a burst's worth and drops the rest; the pace gives
    // 60 lines per 50 ms, and each note takes one of them.
    QTest::newRow("a flood: the newest, one note each drawing")
        << QList<PaceStep>{{0, burst, 5000, 0, 0, per_drawing, 5000},
                           {50, burst, 5000, 0, 241, per_drawing, 5241},
                           {50, burst, 5000, 0, 482, per_drawing, 5482},
                           {2000, 10, 0, 0, 0, 10, 0}};
    QTest::newRow("a window line: everything before it now, whatever the pace")
        << QList<PaceStep>{{0, burst, 0, 0, 0, per_drawing, 0},
                           {0, burst - per_drawing, 0, 1, 0, burst - per_drawing, 0},
                           {0, 10, 0, 1, 10, 0, 10},
                           {0, 0, 0, 1, 0, 0, 0}};
    QTest::newRow("dropped lines noted with no line to show")
        << QList<PaceStep>{{0, 0, 7, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 0}};
}

void TestResultsDrawing::the_pace_shares_what_waits()
{
    QFETCH(QList<PaceStep>, steps);
    auto now = LogPace::Clock::now();
    LogPace pace(now);
    for (const PaceStep& step : steps) {
        now += std::chrono::milliseconds(step[0]);
        const LogPace::Share share =
            pace.share(static_cast<std::size_t>(step[1]), static_cast<std::size_t>(step[2]),
                       static_cast<std::size_t>(step[3]), now);
        QCOMPARE((PaceStep{step[0], step[1], step[2], step[3], static_cast<int>(share.skipped),
                           static_cast<int>(share.shown), static_cast<int>(share.noted)}),
                 step);
    }
}

// After a drawing, every target's newest line in the log is a result its row already counts.
void TestResultsDrawing::the_table_shows_what_the_log_shows()
{
    MainWindow w;
    constexpr int targets = 40;
    add_targets(w, targets);
    QSignalSpy drawings(drawing(w), &ResultsDrawing::drawn);
    int sent = 0;
    static const QRegularExpression result(QStringLiteral(":(\\d+)  (\\d+)\\.00ms$"));
    for (int round = 0; round < 5; ++round) {
        send_results(w, 3000, sent);
        QVERIFY(drawings.wait(DRAWING_WAIT_MS));
        QMap<int, int> newest; // port → the newest result number the log shows
        for (const QString& line : log_texts(w)) {
            const QRegularExpressionMatch m = result.match(line);
            if (m.hasMatch())
                newest[m.captured(1).toInt()] = m.captured(2).toInt();
        }
        QVERIFY(!newest.isEmpty());
        for (auto it = newest.cbegin(); it != newest.cend(); ++it)
            QVERIFY2(cell_text(w, it.key() - 1, Column::ok).toInt() >= it.value(),
                     qPrintable(QStringLiteral("row %1").arg(it.key() - 1)));
    }
}

// A line the window writes comes after every result sent before it and before every result
// sent after it, however many results the log skips around it.
void TestResultsDrawing::window_lines_keep_their_place()
{
    MainWindow w;
    add_targets(w, 1);
    int sent = 0;
    send_results(w, 5 * LogPane::LOG_LINES_KEPT, sent);
    const int before = sent;
    w.append_log(QStringLiteral("[00:00:01] INFO  Monitoring stopped"));
    send_results(w, 100, sent); // a stopped worker's last results, after it
    // Everything is drawn once the last result sent is the log's last line.
    QTRY_VERIFY_WITH_TIMEOUT(last_log_line(w).endsWith(numbered_line(1, sent)), DRAWING_WAIT_MS);

    const QStringList lines = log_texts(w);
    const qsizetype info =
        lines.indexOf(QStringLiteral("INFO [00:00:01] INFO  Monitoring stopped"));
    QVERIFY(info > 0);
    QVERIFY2(lines[info - 1].endsWith(numbered_line(1, before)), qPrintable(lines[info - 1]));
    // On either side, the results in the order sent, with notes where some were skipped.
    int last = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        static const QRegularExpression result(QStringLiteral("  (\\d+)\\.00ms$"));
        const QRegularExpressionMatch m = result.match(lines[k]);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(1).toInt();
        QVERIFY2(n > last, qPrintable(lines[k]));
        QVERIFY(k < info ? n <= before : n > before);
        last = n;
    }
}

// A worker floods the log from its own thread while the window writes its lines two at a
// time: each of the window's lines is in the log the moment it is written, however the flood
// falls around it, and whatever the log's pace has left.
void TestResultsDrawing::window_lines_are_never_lost_in_a_flood()
{
    MainWindow w;
    add_targets(w, 1);
    std::atomic<bool> stop{false};
    std::thread flood([&w, &stop] {
        for (int n = 0; !stop; ++n)
            Q_EMIT bridge(w)->log(numbered_line(1, n));
    });
    QElapsedTimer running;
    running.start();
    int written = 0;
    QString missing;
    while (running.elapsed() < 3000 && missing.isEmpty()) {
        const QString first = QStringLiteral("[00:00:01] INFO  Monitoring stopped %1").arg(written);
        const QString second =
            QStringLiteral("[00:00:01] INFO  Exported targets to %1").arg(written);
        // Each is the log's last line the moment it is written: everything sent before it is
        // above it, shown or noted.
        for (const QString& line : {first, second}) {
            w.append_log(line);
            if (last_log_line(w) != QStringLiteral("INFO ") + line)
                missing = line;
        }
        ++written;
        QCoreApplication::processEvents(); // drawings of the flood between the window's lines
    }
    stop = true;
    flood.join();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the log: ") + missing));
    QVERIFY(written > 10);
    qInfo("%d pairs of window lines written", written);
}

// Every line sent is drawn, or counted in a note of lines not shown; every line drawn is in
// the pane or was trimmed from its top later.
void TestResultsDrawing::a_flood_is_accounted_for_to_the_line()
{
    MainWindow w;
    add_targets(w, 25);
    QSignalSpy drawings(drawing(w), &ResultsDrawing::drawn);
    const LogPane::Tally at_start = activity_log(w)->tally();
    int sent = 0;
    QString last_sent;
    for (int round = 0; round < 40; ++round) {
        last_sent = send_results(
            w, round % 3 == 0 ? 7 * LogPane::LOG_LINES_KEPT + round : 150 + round, sent);
        QVERIFY(drawings.wait(DRAWING_WAIT_MS));
    }
    // Nothing waits once the last line sent is in the log.
    QTRY_VERIFY_WITH_TIMEOUT(last_log_line(w).endsWith(last_sent), DRAWING_WAIT_MS);
    QTRY_VERIFY(activity_log(w)->document()->blockCount() <=
                LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP);
    const LogPane::Tally& tally = activity_log(w)->tally();
    const std::int64_t drawn = tally.drawn - at_start.drawn;
    const std::int64_t not_shown = tally.not_shown - at_start.not_shown;
    QVERIFY(not_shown > 0);
    QCOMPARE(drawn + not_shown, std::int64_t{sent});

    const QStringList lines = log_texts(w);
    const auto notes = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QStringLiteral(" lines not shown"));
    });
    QCOMPARE(tally.trimmed + (lines.size() - notes), tally.drawn);
    QVERIFY(lines.size() <= LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP);
    // The notes still in the pane count no more than were skipped.
    QVERIFY(noted_not_shown(w) <= not_shown);
}

// A list of 1,000 targets probed every second: each cycle's results arrive in a burst, and
// every one of them is shown.
void TestResultsDrawing::nothing_is_skipped_at_a_thousand_results_a_second()
{
    // A list that long is imported, not typed in.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile list(dir.filePath(QStringLiteral("targets.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int port = 1; port <= 1000; ++port)
        list.write(QByteArrayLiteral("127.0.0.1:") + QByteArray::number(port) + '\n');
    list.close();
    AnsweredDialogs open(list.fileName());
    MainWindow w(open, resolve_ip);
    button(w, QStringLiteral("Import TXT"))->click();
    QCOMPARE(records(w).size(), std::size_t{1000});
    const LogPane::Tally at_start = activity_log(w)->tally();
    int sent = 0;
    const auto burst_done = [&] { return activity_log(w)->tally().drawn - at_start.drawn == sent; };
    for (int second = 0; second < 4; ++second) {
        QElapsedTimer cycle;
        cycle.start();
        std::thread worker([&w, &sent] { send_results(w, 1000, sent); });
        worker.join();
        QTRY_VERIFY_WITH_TIMEOUT(burst_done(), DRAWING_WAIT_MS);
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 1000 - cycle.elapsed())));
    }
    QCOMPARE(activity_log(w)->tally().not_shown, at_start.not_shown);
    QCOMPARE(noted_not_shown(w), 0);
}

// A row announced many times before a drawing is drawn once, from its latest record: a burst
// of results takes a few drawings, not one each.
void TestResultsDrawing::a_burst_costs_a_few_drawings()
{
    MainWindow w;
    add_targets(w, 2);
    QSignalSpy drawings(drawing(w), &ResultsDrawing::drawn);
    const int burst = 1000;
    const TargetList& targets = records(w);
    Signals* sent_to = bridge(w);
    for (int i = 0; i < burst; ++i) {
        targets[0]->record({true, 1.0, reason::ok});
        Q_EMIT sent_to->updated(0);
        targets[1]->record({false, std::nullopt, reason::refused});
        Q_EMIT sent_to->updated(1);
    }
    QTRY_COMPARE(cell_text(w, 1, Column::fail), QString::number(burst));
    QCOMPARE(cell_text(w, 0, Column::ok), QString::number(burst));
    QCOMPARE(cell_text(w, 1, Column::status), QStringLiteral("OFFLINE"));
    QVERIFY2(drawings.size() >= 1 && drawings.size() <= 2,
             qPrintable(QString::number(drawings.size())));
}

QTEST_MAIN(TestResultsDrawing)
#include "test_results_drawing.moc"
