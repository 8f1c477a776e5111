// The list of every status change: its rows against a clock the test sets, its bound, its
// filter and the place it keeps while the person reads, then through the whole window the way
// back to a change's target and the CSV export, read back with Python's csv module.
#include "box_watcher.h"
#include "change_log/change_list.h"
#include "changes_window/status_changes_window.h"
#include "main_window.h"
#include "support/answered_dialogs.h"
#include "support/csv_reader.h"
#include "support/fed_roster.h"
#include "support/loopback.h"
#include "support/widgets.h"
#include "support/window_test.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int probe_wait_ms = 10000;

// A moment at local `time` on `day`, with a monotonic clock that keeps the same distances.
Moment local_moment(const QDate& day, const QTime& time)
{
    static const auto steady_base = std::chrono::steady_clock::now();
    static const qint64 wall_base = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 ms = QDateTime(day, time).toMSecsSinceEpoch();
    return {std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)),
            steady_base + std::chrono::milliseconds(ms - wall_base)};
}

Moment later(const Moment& at, std::chrono::seconds by)
{
    return {at.wall + by, at.steady + by};
}

// The rows as the view shows them, each its four cells joined by " | ".
QStringList shown_rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// `count` changes of targets "10.0.<n>.1:80", numbered from `from`, each OFFLINE.
QList<StatusChange> numbered_changes(int from, int count)
{
    QList<StatusChange> changes;
    for (int n = from; n < from + count; ++n)
        changes.append({QStringLiteral("10.0.%1.1:80").arg(n), false, QStringLiteral("REFUSED"),
                        Moment::now(), false, 1s});
    return changes;
}

StatusChangesWindow* changes_window()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<StatusChangesWindow*>(top);
            window != nullptr && window->accessibleName() == QLatin1String("Status changes"))
            return window;
    return nullptr;
}

QAbstractItemView* changes_view(const QObject& window)
{
    return find_named<QAbstractItemView>(window, QStringLiteral("Status changes, newest first"));
}

QAction* table_action(const MainWindow& w, const QString& text)
{
    for (QAction* action : results_table(w)->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Opens the list from the table's menu and waits until it holds `rows` changes.
[[nodiscard]] QAbstractItemView* open_changes(MainWindow& w, int rows)
{
    table_action(w, QStringLiteral("Status changes\u2026"))->trigger();
    StatusChangesWindow* window = changes_window();
    if (window == nullptr || !window->isVisible())
        return nullptr;
    QAbstractItemView* view = changes_view(*window);
    if (view == nullptr ||
        !QTest::qWaitFor([&] { return view->model()->rowCount() >= rows; }, probe_wait_ms))
        return nullptr;
    return view;
}

// Monitors, every second, one target that answers and then is closed, and one that refuses
// from the start; returns once the first has gone OFFLINE.
struct TwoChanges {
    [[nodiscard]] bool run()
    {
        w.show();
        add_by_hand(w, QStringLiteral("127.0.0.1"), up->port());
        add_by_hand(w, QStringLiteral("127.0.0.1"), refusing.port());
        spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
        button(w, QStringLiteral("Start monitoring"))->click();
        if (!QTest::qWaitFor([&] { return cell_text(w, 0, Column::status) == "ONLINE"; },
                             probe_wait_ms))
            return false;
        up.reset();
        return QTest::qWaitFor([&] { return cell_text(w, 0, Column::status) == "OFFLINE"; },
                               probe_wait_ms);
    }

    std::unique_ptr<AcceptingListener> up = std::make_unique<AcceptingListener>();
    RefusingPort refusing;
    AnsweredDialogs dialogs;
    MainWindow w{dialogs, [](const std::string&) { return std::optional<std::string>(); }};
};

} // namespace

class TestStatusChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void each_change_once_newest_first_against_the_clock();
    void the_newest_are_kept_within_the_bound();
    void filter_count_and_the_place_kept_while_reading();
    void a_change_leads_back_to_its_target();
    void export_writes_every_kept_change();
};

void TestStatusChanges::initTestCase()
{
    // Half an hour off the hour, and not UTC, wherever the suite runs: the export must say so.
    qputenv("TZ", "IST-5:30");
}

// Faults caught: a first result ONLINE listed, or one OFFLINE left out (the tooltip counts it
// as a time down); the previous status's length measured from the wrong moment; a time of
// another day shown without its date; the oldest first; the summary not following.
void TestStatusChanges::each_change_once_newest_first_against_the_clock()
{
    const QDate today(2026, 12, 18);
    const Moment start = local_moment(today.addDays(-1), QTime(23, 59, 50));
    Roster roster;
    ChangeList list(start, [&today] { return today; });
    roster.append({{{"10.0.0.1", 80}, std::nullopt}, {{"10.0.0.2", 443}, std::nullopt}});
    TargetStats& a = *roster.records()[0];
    TargetStats& b = *roster.records()[1];
    const auto draw = [&](std::chrono::seconds at) {
        list.add(roster.draw_results({0, 1}, later(start, at)));
    };

    record_fed(a, ms(1.5));
    record_fed(b, failed("REFUSED"));
    draw(0s);
    record_fed(a, failed("TIMEOUT"));
    draw(20s); // past midnight
    record_fed(a, failed("REFUSED"));
    draw(50s); // another reason while OFFLINE is no change
    record_fed(a, ms(2.0));
    draw(80s);
    record_fed(b, ms(3.0));
    draw(100s);

    QCOMPARE(shown_rows(list),
             (QStringList{"00:01:30 | 10.0.0.2:443 | ONLINE | after 1 min 40 s",
                          "00:01:10 | 10.0.0.1:80 | ONLINE | after 1 min 00 s",
                          "00:00:10 | 10.0.0.1:80 | OFFLINE \u00b7 TIMEOUT | after 20 s",
                          "2026-12-17 23:59:50 | 10.0.0.2:443 | OFFLINE \u00b7 REFUSED | "
                          "first result"}));
    const auto status_colour = [&list](int row) {
        return list.index(row, static_cast<int>(ChangeColumn::status))
            .data(Qt::ForegroundRole)
            .value<QBrush>()
            .color();
    };
    QCOMPARE(status_colour(0), QColor(Qt::green));
    QCOMPARE(status_colour(2), QColor(Qt::red));
    QCOMPARE(changes_summary(list, roster.offline_count()),
             QStringLiteral("4 changes of 2 targets since 2026-12-17 23:59:50 \u00b7 0 down now"));

    record_fed(b, failed("UNREACHABLE"));
    draw(130s);
    QCOMPARE(changes_summary(list, roster.offline_count()),
             QStringLiteral("5 changes of 2 targets since 2026-12-17 23:59:50 \u00b7 1 down now"));
}

// Faults caught: the list growing without end; the oldest kept in place of the newest; the
// changes of one drawing coming in one event each; the summary not saying what was let go.
void TestStatusChanges::the_newest_are_kept_within_the_bound()
{
    ChangeList list(Moment::now());
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    constexpr int per_drawing = 250;
    constexpr int drawings = ChangeList::KEPT_CHANGES / per_drawing;
    for (int d = 0; d < drawings; ++d)
        list.add(numbered_changes(d * per_drawing, per_drawing));
    QCOMPARE(inserted.count(), drawings);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(list.kept(), ChangeList::KEPT_CHANGES);

    list.add(numbered_changes(ChangeList::KEPT_CHANGES, 300));
    QCOMPARE(inserted.count(), drawings + 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(list.kept(), ChangeList::KEPT_CHANGES);
    QCOMPARE(list.total(), ChangeList::KEPT_CHANGES + 300);
    QCOMPARE(list.target(list.change(0)), QStringLiteral("10.0.100299.1:80"));
    QCOMPARE(list.target(list.change(list.kept() - 1)), QStringLiteral("10.0.300.1:80"));
    QVERIFY(changes_summary(list, 0).contains(QStringLiteral("(the oldest 300 not kept)")));
    QVERIFY(changes_summary(list, 0).startsWith(QStringLiteral("100,300 changes of 100,300")));

    // A drawing larger than the bound leaves only its own newest.
    list.add(numbered_changes(0, ChangeList::KEPT_CHANGES + 5));
    QCOMPARE(list.kept(), ChangeList::KEPT_CHANGES);
    QCOMPARE(list.target(list.change(list.kept() - 1)), QStringLiteral("10.0.5.1:80"));
}

// Faults caught: the filter matching the wrong field or ignoring Down only; new changes
// slipping past the filter; the count stale; rows pushed away under a person reading them.
void TestStatusChanges::filter_count_and_the_place_kept_while_reading()
{
    ChangeList list(Moment::now());
    QWidget main;
    StatusChangesWindow window(
        list, [] { return 0; }, &main);
    window.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractItemView* view = changes_view(window);
    QVERIFY(view != nullptr);
    auto* field = find_named<QLineEdit>(window, QStringLiteral("Find changes of targets"));
    auto* down_only = find_named<QCheckBox>(window, QStringLiteral("Down only"));
    QVERIFY(field != nullptr && down_only != nullptr);
    const auto count_says = [&window](const QString& text) {
        return find_named<QLabel>(window, text) != nullptr;
    };

    // 200 changes: target 10.0.n.1 goes OFFLINE when n is even, comes back when odd.
    const auto add_changes = [&list](int from, int count) {
        QList<StatusChange> changes = numbered_changes(from, count);
        for (int i = 0; i < count; ++i)
            if ((from + i) % 2 == 1)
                changes[i] = {changes[i].target, true, {}, Moment::now(), false, 5s};
        list.add(changes);
    };
    add_changes(0, 200);
    QVERIFY(count_says(QStringLiteral("Showing 200 of 200 changes")));

    QTest::keyClicks(field, QStringLiteral("10.0.1"));
    // 10.0.1., 10.0.10–19., 10.0.100–199.
    QCOMPARE(view->model()->rowCount(), 1 + 10 + 100);
    down_only->click();
    QCOMPARE(view->model()->rowCount(), 55);
    QVERIFY(count_says(QStringLiteral("Showing 55 of 200 changes")));
    for (const QString& row : shown_rows(*view->model()))
        QVERIFY2(row.contains(QStringLiteral("| 10.0.1")) &&
                     row.contains(QStringLiteral("OFFLINE")),
                 qPrintable(row));
    add_changes(1000, 2); // 10.0.1000.1 OFFLINE, 10.0.1001.1 ONLINE
    QCOMPARE(view->model()->rowCount(), 56);
    QVERIFY(shown_rows(*view->model()).first().contains(QStringLiteral("10.0.1000.1:80")));
    QVERIFY(count_says(QStringLiteral("Showing 56 of 202 changes")));
    field->clear();
    down_only->click();
    QCOMPARE(view->model()->rowCount(), 202);

    // Scrolled down to read: what is in sight stays in sight as changes come in above.
    QApplication::processEvents();
    view->verticalScrollBar()->setValue(50);
    QCOMPARE(view->verticalScrollBar()->value(), 50);
    const QString in_sight = view->indexAt(QPoint(4, 4)).data().toString() + u'|' +
                             view->indexAt(QPoint(4, 4)).siblingAtColumn(1).data().toString();
    add_changes(2000, 7);
    QApplication::processEvents();
    QCOMPARE(view->indexAt(QPoint(4, 4)).siblingAtColumn(1).data().toString(),
             in_sight.section(u'|', 1));
    QCOMPARE(view->verticalScrollBar()->value(), 57);
    // At the top, the newest come into sight.
    view->verticalScrollBar()->setValue(0);
    add_changes(3000, 3);
    QApplication::processEvents();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QCOMPARE(view->indexAt(QPoint(4, 4)).siblingAtColumn(1).data().toString(),
             QStringLiteral("10.0.3002.1:80"));

    // Closed, it lets the list be; opened again, it shows what came meanwhile.
    window.close();
    add_changes(4000, 4);
    window.open();
    QCOMPARE(view->model()->rowCount(), 216);
    QVERIFY(count_says(QStringLiteral("Showing 216 of 216 changes")));
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("10.0.4003.1:80"));
}

// Faults caught: Enter doing nothing, or selecting the target while a filter of the main
// window keeps it hidden, or leaving the main window behind; a removed target's change
// leading to another target or failing silently; Esc not closing the window.
void TestStatusChanges::a_change_leads_back_to_its_target()
{
    TwoChanges run;
    QVERIFY(run.run());
    QAbstractItemView* view = open_changes(run.w, 2);
    QVERIFY(view != nullptr);
    StatusChangesWindow* window = changes_window();
    QTRY_VERIFY(window->isActiveWindow());
    const QString refusing = QStringLiteral("127.0.0.1:%1").arg(run.refusing.port());

    // The main table filtered to show neither target, then the list brought forward again.
    run.w.activateWindow();
    QTRY_VERIFY(run.w.isActiveWindow());
    QTest::keySequence(&run.w, QKeySequence::Find);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("no such target"));
    QCOMPARE(results_table(run.w)->shown_count(), 0);
    QTest::keySequence(&run.w, QKeySequence(Qt::CTRL | Qt::Key_H));
    QTRY_VERIFY(window->isActiveWindow());
    const QStringList rows = shown_rows(*view->model());
    int refusing_row = -1;
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].contains(QStringLiteral("| %1 |").arg(refusing)) &&
            rows[row].endsWith(QStringLiteral("first result")))
            refusing_row = row;
    QVERIFY2(refusing_row >= 0, qPrintable(rows.join(u'\n')));
    view->setCurrentIndex(view->model()->index(refusing_row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(run.w.isActiveWindow());
    QCOMPARE(results_table(run.w)->shown_count(), 2);
    QCOMPARE(chart_title(run.w)->text(), QStringLiteral("Latency chart: ") + refusing);

    // Removed since: the change says so and leads nowhere.
    button(run.w, QStringLiteral("Stop"))->click();
    button(run.w, QStringLiteral("Remove"))->click();
    QCOMPARE(roster(run.w)->size(), 1);
    const QString selected_before = chart_title(run.w)->text();
    window->open();
    QTRY_VERIFY(window->isActiveWindow());
    view->setCurrentIndex(view->model()->index(refusing_row, 0));
    QCOMPARE(view->model()->index(refusing_row, 1).data().toString(),
             refusing + QStringLiteral(" (removed)"));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(find_named<QLabel>(
        *window, refusing + QStringLiteral(" has been removed from the list since.")));
    QVERIFY(window->isActiveWindow());
    QCOMPARE(chart_title(run.w)->text(), selected_before);

    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
}

// Faults caught: the export writing only what the filter shows; fields a CSV reader splits
// or misreads; a time without its offset, or not the change's moment; a first result given
// an old status; a failure to write reported as success.
void TestStatusChanges::export_writes_every_kept_change()
{
    TwoChanges run;
    QVERIFY(run.run());
    QAbstractItemView* view = open_changes(run.w, 2);
    QVERIFY(view != nullptr);
    StatusChangesWindow* window = changes_window();
    // Filtered to nothing: the export still writes every change kept.
    find_named<QLineEdit>(*window, QStringLiteral("Find changes of targets"))
        ->setText(QStringLiteral("no such target"));
    QCOMPARE(view->model()->rowCount(), 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("changes, tonight.csv"));
    run.dialogs.answer = path;
    const QDateTime before = QDateTime::currentDateTime();
    button(*window, QStringLiteral("Export changes\u2026"))->click();
    QCOMPARE(run.dialogs.asked.size(), 1);
    QCOMPARE(run.dialogs.asked[0].proposed_name, QStringLiteral("status-changes.csv"));
    QVERIFY(last_log_line(run.w).endsWith(
        QStringLiteral("] INFO  Exported status changes to changes, tonight.csv")));

    const QList<QStringList> rows = read_csv(path);
    QVERIFY2(rows.size() >= 3, qPrintable(QString::number(rows.size())));
    QCOMPARE(rows[0], (QStringList{"time", "target", "old status", "new status", "reason",
                                   "old status lasted (s)"}));
    const QString refusing = QStringLiteral("127.0.0.1:%1").arg(run.refusing.port());
    bool saw_first = false, saw_down = false;
    const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"));
    for (const QStringList& row : rows.mid(1)) {
        QCOMPARE(row.size(), 6);
        QVERIFY2(iso.match(row[0]).hasMatch() && row[0].endsWith(QStringLiteral("+05:30")),
                 qPrintable(row[0]));
        const QDateTime at = QDateTime::fromString(row[0], Qt::ISODate);
        QVERIFY(at.secsTo(before) < 60 && at.secsTo(QDateTime::currentDateTime()) >= 0);
        if (row[1] == refusing) {
            QCOMPARE(row.mid(2), (QStringList{"", "OFFLINE", "REFUSED", ""}));
            saw_first = true;
        } else {
            QCOMPARE(row.mid(2, 3), (QStringList{"ONLINE", "OFFLINE", "REFUSED"}));
            QVERIFY(row[5].toInt() >= 0 && row[5].toInt() < 60);
            saw_down = true;
        }
    }
    QVERIFY(saw_first && saw_down);

    // A file that cannot be written: the box says so, and no line says it was exported.
    BoxWatcher boxes;
    run.dialogs.answer = dir.filePath(QStringLiteral("missing folder/changes.csv"));
    const QString last_line = last_log_line(run.w);
    button(*window, QStringLiteral("Export changes\u2026"))->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("No se pudo exportar"));
    QCOMPARE(last_log_line(run.w), last_line);
}

QTEST_MAIN(TestStatusChanges)
#include "test_status_changes.moc"
