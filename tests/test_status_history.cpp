// Each target's status history: since when it has its status, how often and how long it was
// OFFLINE, kept as drawings find changes, and told in the Status cell's tooltip.
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "status/status_history.h"
#include "table_order/table_columns.h"

#include <QAccessible>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

// Lets QTest carry std::chrono::seconds in a data column; the macro has to stand at global scope,
// ahead of the addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(std::chrono::seconds)

namespace {

// A result fed at `at_s` seconds.
struct Step {
    // Counted from base_moment(), not from the step before. The reason "OK" stands for a success,
    // any other word for a failure.
    int at_s;
    QString reason;
};

// The changes a drawing tells, each in a few words: "OFFLINE REFUSED after 60 s", "ONLINE
// after 312 s" or "OFFLINE REFUSED, first result".
QString told(const StatusChange& change)
{
    // The + binds tighter than the ?:, so the reason is joined to OFFLINE only.
    const QString status =
        change.online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE ") + change.reason;
    // A first result has no earlier status, so `lasted` is left out of its text.
    if (change.first_result)
        return status + QStringLiteral(", first result");
    return status + QStringLiteral(" after %1 s").arg(change.lasted.count());
}

// 12:00:00 local time on a day long past, and a monotonic clock beside it.
Moment base_moment()
{
    // Built in local time, so the expected "12:00:00" holds in whatever time zone the test runs.
    // The day is long past so that a tooltip read against the real clock has to show the date.
    const QDateTime noon(QDate(2001, 3, 1), QTime(12, 0));
    return {
        std::chrono::system_clock::time_point(std::chrono::milliseconds(noon.toMSecsSinceEpoch())),
        std::chrono::steady_clock::now()};
}

Moment after(const Moment& base, int seconds)
{
    // Both clocks move by the same amount, so times of day and measured durations agree in the
    // expected texts.
    return {base.wall + std::chrono::seconds(seconds), base.steady + std::chrono::seconds(seconds)};
}

} // namespace

// QTest pairs each slot with the one of the same name ending in _data and runs it once per row.
// The first two tests check the text helpers alone; the last feeds results through a Roster and
// compares the changes told, the history's text and the table's tooltip.
class TestStatusHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duration_text_data();
    void duration_text();
    void moment_text();
    void history_through_the_drawings_data();
    void history_through_the_drawings();
};

void TestStatusHistory::duration_text_data()
{
    QTest::addColumn<std::chrono::seconds>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0s << "0 s";
    // A negative duration is held at zero rather than shown with a minus sign.
    QTest::newRow("a clock set back") << -5s << "0 s";
    QTest::newRow("seconds") << 48s << "48 s";
    QTest::newRow("just under a minute") << 59s << "59 s";
    QTest::newRow("a minute") << 60s << "1 min 00 s";
    QTest::newRow("minutes and seconds") << 312s << "5 min 12 s";
    QTest::newRow("seconds padded") << 65s << "1 min 05 s";
    QTest::newRow("just under an hour") << 3599s << "59 min 59 s";
    // 7439 s is 2 h 3 min 59 s: the seconds are cut off, not rounded up to 2 h 04 min.
    QTest::newRow("hours and minutes, seconds dropped") << 7439s << "2 h 03 min";
    QTest::newRow("just under a day") << 86399s << "23 h 59 min";
    QTest::newRow("days and hours")
        << std::chrono::seconds(3 * 86400 + 4 * 3600 + 59) << "3 d 04 h";
    QTest::newRow("a long run") << std::chrono::seconds(400 * 86400 + 23 * 3600) << "400 d 23 h";
}

void TestStatusHistory::duration_text()
{
    QFETCH(std::chrono::seconds, duration);
    QFETCH(QString, text);
    // The :: is needed because this slot has the same name and would hide the free function.
    QCOMPARE(::duration_text(duration), text);
}

void TestStatusHistory::moment_text()
{
    const QDate today(2026, 3, 1);
    QCOMPARE(::moment_text(QDateTime(today, QTime(14, 3, 9)), today), QStringLiteral("14:03:09"));
    QCOMPARE(::moment_text(QDateTime(today.addDays(-1), QTime(23, 59, 59)), today),
             QStringLiteral("2026-02-28 23:59:59"));
    // Only two seconds after the moment above, yet without a date: the calendar day decides, not
    // the time elapsed.
    QCOMPARE(::moment_text(QDateTime(today, QTime(0, 0, 1)), today), QStringLiteral("00:00:01"));
}

void TestStatusHistory::history_through_the_drawings_data()
{
    QTest::addColumn<QList<Step>>("steps");
    // Seconds from the base at which the text is asked for, so a status still running lasts from
    // its start to here.
    QTest::addColumn<int>("now_s");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("text");

    QTest::newRow("first result ONLINE: kept, not told")
        << QList<Step>{{0, "OK"}, {20, "OK"}} << 48 << QStringList{}
        << "ONLINE since 12:00:00 (48 s). Never down.";
    QTest::newRow("first result OFFLINE: down from the start")
        << QList<Step>{{0, "REFUSED"}} << 312 << QStringList{"OFFLINE REFUSED, first result"}
        << "OFFLINE since 12:00:00 (5 min 12 s), REFUSED. Down 1 time, 5 min 12 s in all.";
    // The TIMEOUT at 30 s replaces the reason but not the start: 332 - 20 = 312 s, or 5 min 12 s.
    QTest::newRow("then OFFLINE, the latest reason told")
        << QList<Step>{{0, "OK"}, {10, "OK"}, {20, "REFUSED"}, {30, "TIMEOUT"}} << 332
        << QStringList{"OFFLINE REFUSED after 20 s"}
        << "OFFLINE since 12:00:20 (5 min 12 s), TIMEOUT. Down 1 time, 5 min 12 s in all.";
    // The return at 372 s is 12:06:12. The outage lasted 372 - 60 = 312 s and stays in the total,
    // while the current status has run 420 - 372 = 48 s.
    QTest::newRow("back ONLINE") << QList<Step>{{0, "OK"}, {60, "REFUSED"}, {372, "OK"}} << 420
                                 << QStringList{"OFFLINE REFUSED after 60 s", "ONLINE after 312 s"}
                                 << "ONLINE since 12:06:12 (48 s). Down 1 time, 5 min 12 s in all.";
    // The outages last 70 - 10 = 60 s, 200 - 100 = 100 s and, still running, 320 - 300 = 20 s: 180
    // s in all.
    QTest::newRow("two outages adding up, the third still running")
        << QList<Step>{{0, "OK"},        {10, "REFUSED"}, {70, "OK"},
                       {100, "TIMEOUT"}, {200, "OK"},     {300, "REFUSED"}}
        << 320
        << QStringList{"OFFLINE REFUSED after 10 s", "ONLINE after 60 s",
                       "OFFLINE TIMEOUT after 30 s", "ONLINE after 100 s",
                       "OFFLINE REFUSED after 100 s"}
        << "OFFLINE since 12:05:00 (20 s), REFUSED. Down 3 times, 3 min 00 s in all.";
    QTest::newRow("other reasons while OFFLINE change nothing")
        << QList<Step>{{0, "OK"}, {60, "REFUSED"}, {70, "ERROR"}, {80, "TIMEOUT"}, {90, "REFUSED"}}
        << 200 << QStringList{"OFFLINE REFUSED after 60 s"}
        << "OFFLINE since 12:01:00 (2 min 20 s), REFUSED. Down 1 time, 2 min 20 s in all.";
}

void TestStatusHistory::history_through_the_drawings()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, now_s);
    QFETCH(QStringList, changes);
    QFETCH(QString, text);

    Roster roster;
    // Built while the roster is still empty, so the cells read below exist only if the table
    // follows the append.
    ResultsTable table(roster, nullptr);
    roster.append({{{"127.0.0.1", 7}, std::nullopt}});
    TargetStats& target = *roster.records()[0];
    const Moment base = base_moment();
    QStringList seen;
    for (const Step& step : steps) {
        const std::string word = step.reason.toStdString();
        target.record(word == reason::ok ? ProbeResult{true, 1.0, reason::ok}
                                         : ProbeResult{false, std::nullopt, word});
        // record() is given no time; the moment passed here dates the change. Drawing after every
        // step keeps a later result from covering an earlier one before it is seen.
        for (const StatusChange& change : roster.draw_results({0}, after(base, step.at_s)))
            seen << told(change);
    }
    QCOMPARE(seen, changes);
    const StatusHistory& history = roster.history(0);
    // The reason is handed in beside the history, so the text can name the latest one even when no
    // change was told for it. last() needs at least one step in each row.
    QCOMPARE(status_history_text(history, steps.last().reason, after(base, now_s)), text);

    // The Status cell tells it, read now, to the pointer and to screen readers alike.
    QTableWidgetItem* cell = table.item(0, col(Column::status));
    // The tooltip measures up to the real present, so its durations can't be compared; only its
    // start and its ending are checked. Hour 12 fits each row, as the latest step comes at 372 s.
    const QString tip = cell->data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(cell->text() + QStringLiteral(" since 2001-03-01 12:")),
             qPrintable(tip));
    QVERIFY2(tip.endsWith(history.times_down() == 0 ? QStringLiteral("Never down.")
                                                    : QStringLiteral(" in all.")),
             qPrintable(tip));
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(&table)->tableInterface();
    QCOMPARE(cells->cellAt(0, col(Column::status))->text(QAccessible::Description), tip);
    // An invalid QVariant means that the Reason cell has no tooltip at all, not an empty one.
    QCOMPARE(table.item(0, col(Column::reason))->data(Qt::ToolTipRole), QVariant());
}

QTEST_MAIN(TestStatusHistory)
#include "test_status_history.moc"
