// Finding targets among many in the window: the find bar by keyboard and from the header's
// pill, "Down only" on live results, a notification's target revealed through a filter, and
// Remove, Copy and the chart acting on the selected target under a sort and a filter; the
// selection and the bar's count following every add, removal and import.
#include "host.h"
#include "main_window.h"
#include "notices/status_notifier.h"
#include "results_table/results_table.h"
#include "shown_values.h"
#include "support/answered_dialogs.h"
#include "support/loopback.h"
#include "support/widgets.h"
#include "support/window_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Target column of the rows shown, top to bottom.
QStringList shown_targets(QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        if (!table->isRowHidden(row))
            out << table->item(row, col(Column::target))->text();
    return out;
}

QString target(int port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// How the table is narrowed before targets come: sorted by a header click, filtered by text,
// or by "Down only".
enum class Narrowed { sorted, by_text, down_only };

} // namespace

class TestFinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void find_bar_by_keyboard_and_from_the_pill();
    void a_notification_reveals_a_hidden_target();
    void remove_copy_and_chart_follow_the_target();
    void the_first_target_is_selected_under_any_order_data();
    void the_first_target_is_selected_under_any_order();
    void removing_the_last_shown_target_selects_the_one_before();
    void the_count_follows_every_change();
    void only_the_running_pill_opens_the_bar();
    void a_target_the_filter_hid_is_selected_again();

private:
    QLineEdit* find_field() const;
    QLabel* chart_title_label() const;
    QLabel* count_label() const;

    // Two targets that answer and two that refuse, monitored until each has a result.
    void monitor();

    AnsweredDialogs dialogs;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<AcceptingListener> up;
    std::unique_ptr<AcceptingListener> up_too;
    std::unique_ptr<RefusingPort> down_a;
    std::unique_ptr<RefusingPort> down_b;
    QTableWidget* table = nullptr;
    QStringList listed; // "host:port" in list order
};

void TestFinding::init()
{
    listed.clear();
    w = std::make_unique<MainWindow>(dialogs, resolve_ip);
    up = std::make_unique<AcceptingListener>();
    up_too = std::make_unique<AcceptingListener>();
    down_a = std::make_unique<RefusingPort>();
    down_b = std::make_unique<RefusingPort>();
    table = find_named<QTableWidget>(*w, QStringLiteral("Results"));
    QVERIFY(table != nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

void TestFinding::cleanup()
{
    w.reset();
}

QLineEdit* TestFinding::find_field() const
{
    return needed(find_named<QLineEdit>(*w, QStringLiteral("Find targets")), "field",
                  "Find targets");
}

QLabel* TestFinding::chart_title_label() const
{
    return chart_title(*w);
}

QLabel* TestFinding::count_label() const
{
    return needed(find_named_from<QLabel>(*w, QStringLiteral("Showing ")), "label", "Showing");
}

void TestFinding::monitor()
{
    for (const int port : {up->port(), down_a->port(), up_too->port(), down_b->port()}) {
        add_by_hand(*w, QStringLiteral("127.0.0.1"), port);
        listed << target(port);
    }
    auto* start = find_named<QPushButton>(*w, QStringLiteral("Start monitoring"));
    QVERIFY(start != nullptr);
    start->click();
    for (int row = 0; row < 4; ++row)
        QTRY_VERIFY(table->item(row, col(Column::ok))->text() != no_value() &&
                    table->item(row, col(Column::ok))->text().toInt() +
                            table->item(row, col(Column::fail))->text().toInt() >
                        0);
    auto* stop = find_named<QPushButton>(*w, QStringLiteral("Stop"));
    stop->click();
}

void TestFinding::find_bar_by_keyboard_and_from_the_pill()
{
    monitor();
    auto* field = find_named<QLineEdit>(*w, QStringLiteral("Find targets"));
    auto* down_only = find_named<QCheckBox>(*w, QStringLiteral("Down only"));
    QVERIFY(field != nullptr && down_only != nullptr);
    QVERIFY(!field->isVisible());

    table->setFocus();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->isVisible());
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QString::number(up_too->port()));
    QCOMPARE(shown_targets(table), QStringList{listed[2] + " (127.0.0.1)"});
    auto* count = find_named_from<QLabel>(*w, QStringLiteral("Showing "));
    QVERIFY(count != nullptr);
    QCOMPARE(count->text(), QStringLiteral("Showing 1 of 4 targets"));

    // Esc clears the filter and puts the bar away; the table has the focus again.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
    QCOMPARE(field->text(), QString());
    QCOMPARE(shown_targets(table).size(), 4);
    QTRY_VERIFY(table->hasFocus());

    // The RUNNING pill leads to the targets that are not online.
    auto* pill = find_named_from<QLabel>(*w, QStringLiteral("Monitoring state:"));
    QVERIFY(pill != nullptr);
    button(*w, QStringLiteral("Start monitoring"))->click();
    QTRY_VERIFY(pill->text().contains(QStringLiteral("RUNNING")));
    QTest::mouseClick(pill, Qt::LeftButton);
    QVERIFY(field->isVisible());
    QVERIFY(down_only->isChecked());
    QCOMPARE(shown_targets(table),
             (QStringList{listed[1] + " (127.0.0.1)", listed[3] + " (127.0.0.1)"}));
    QCOMPARE(count->text(), QStringLiteral("Showing 2 of 4 targets"));
    QTest::keyClick(down_only, Qt::Key_Escape);
    QVERIFY(!down_only->isChecked());
    QCOMPARE(shown_targets(table).size(), 4);
    button(*w, QStringLiteral("Stop"))->click();
}

void TestFinding::a_notification_reveals_a_hidden_target()
{
    monitor();
    auto* field = find_named<QLineEdit>(*w, QStringLiteral("Find targets"));
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(up_too->port()));
    QCOMPARE(shown_targets(table).size(), 1);

    auto* notifier = w->findChild<StatusNotifier*>();
    QVERIFY(notifier != nullptr);
    Q_EMIT notifier->opened(listed[3]);
    QVERIFY(!field->isVisible());
    QCOMPARE(shown_targets(table).size(), 4);
    const int row = table->currentRow();
    QVERIFY(row >= 0);
    QCOMPARE(table->item(row, col(Column::target))->text(), listed[3] + " (127.0.0.1)");
}

void TestFinding::remove_copy_and_chart_follow_the_target()
{
    monitor();
    auto* results = qobject_cast<ResultsTable*>(table);
    // Status ascending: the two OFFLINE first, in list order.
    results->step_sort(Column::status);
    QCOMPARE(shown_targets(table).first(), listed[1] + " (127.0.0.1)");
    table->selectRow(1); // down_b
    auto* chart_title = find_named_from<QLabel>(*w, QStringLiteral("Latency chart"));
    QVERIFY(chart_title != nullptr);
    QCOMPARE(chart_title->text(), QStringLiteral("Latency chart: ") + listed[3]);

    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(listed[3] + " (127.0.0.1)\tOFFLINE"));

    auto* remove = find_named<QPushButton>(*w, QStringLiteral("Remove"));
    remove->click();
    QVERIFY(last_log_line(*w).endsWith(QStringLiteral("Removed ") + listed[3]));
    QCOMPARE(shown_targets(table).size(), 3);
    QVERIFY(!shown_targets(table).contains(listed[3] + " (127.0.0.1)"));
    // The target that took its row is selected, and the chart follows it.
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(chart_title->text(),
             QStringLiteral("Latency chart: ") + shown_targets(table)[1].section(u' ', 0, 0));

    // Under a filter too: the one selected goes, not the one on its row before filtering.
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    auto* field = find_named<QLineEdit>(*w, QStringLiteral("Find targets"));
    QTest::keyClicks(field, QString::number(up_too->port()));
    table->selectRow(0);
    QCOMPARE(chart_title->text(), QStringLiteral("Latency chart: ") + listed[2]);
    remove->click();
    QVERIFY(last_log_line(*w).endsWith(QStringLiteral("Removed ") + listed[2]));
    QCOMPARE(shown_targets(table), QStringList{});
    QCOMPARE(chart_title->text(), QStringLiteral("Latency chart (select a target)"));
}

void TestFinding::the_first_target_is_selected_under_any_order_data()
{
    QTest::addColumn<Narrowed>("narrowed");
    QTest::addColumn<bool>("imported");
    for (const bool imported : {false, true}) {
        const char* how = imported ? "imported" : "added";
        QTest::addRow("sorted, %s", how) << Narrowed::sorted << imported;
        QTest::addRow("filtered by text, %s", how) << Narrowed::by_text << imported;
        QTest::addRow("down only, %s", how) << Narrowed::down_only << imported;
    }
}

void TestFinding::the_first_target_is_selected_under_any_order()
{
    // Faults caught: the rows of targets joining a sorted or filtered table were placed only
    // once the event loop turned, after Add and Import had looked for a row to select, so
    // nothing was selected and the chart stayed empty; and under a filter that hides the new
    // target nothing could be selected at all.
    QFETCH(Narrowed, narrowed);
    QFETCH(bool, imported);
    if (narrowed == Narrowed::sorted) {
        QHeaderView* header = table->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(col(Column::target)) + 5, header->height() / 2));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col(Column::target)) + 5,
                                 header->height() / 2)); // descending
    } else {
        QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
        if (narrowed == Narrowed::by_text)
            QTest::keyClicks(find_field(), QStringLiteral("127.0.0"));
        else
            find_named<QCheckBox>(*w, QStringLiteral("Down only"))->click();
    }

    if (imported) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("127.0.0.1:7001\n127.0.0.1:7002\n127.0.0.1:7003\n");
        file.close();
        dialogs.answer = path;
        button(*w, QStringLiteral("Import TXT"))->click();
    } else {
        add_by_hand(*w, QStringLiteral("127.0.0.1"), 7002);
    }
    // Sorted by Target descending, the first row is the highest port.
    const QString first = imported && narrowed == Narrowed::sorted ? target(7003)
                          : imported                               ? target(7001)
                                                                   : target(7002);
    const std::optional<int> selected = qobject_cast<ResultsTable*>(table)->selected_position();
    QVERIFY(selected.has_value());
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->item(0, col(Column::target))->text(), first + " (127.0.0.1)");
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + first);
    // Remove now acts on it.
    button(*w, QStringLiteral("Remove"))->click();
    QVERIFY(last_log_line(*w).endsWith(QStringLiteral("Removed ") + first));
}

void TestFinding::removing_the_last_shown_target_selects_the_one_before()
{
    // Fault caught: removing the last target the filter showed left nothing selected and the
    // chart empty while other rows were shown; after Esc a highlighted row and an empty chart
    // disagreed.
    for (const int port : {7001, 7002, 7003, 7004})
        add_by_hand(*w, QStringLiteral("127.0.0.1"), port);
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(find_field(), QStringLiteral(":700"));
    QCOMPARE(shown_targets(table).size(), 4);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7004));

    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(last_log_line(*w).endsWith(QStringLiteral("Removed ") + target(7004)));
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7003));

    // Under a filter that shows one target, removing it selects nothing: no hidden row stays
    // selected, and after Esc what is highlighted is what the chart draws.
    find_field()->setText(QStringLiteral(":7003"));
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7003));
    button(*w, QStringLiteral("Remove"))->click();
    QCOMPARE(shown_targets(table), QStringList{});
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart (select a target)"));
    find_field()->setFocus();
    QTest::keyClick(find_field(), Qt::Key_Escape);
    QCOMPARE(shown_targets(table).size(), 2);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart (select a target)"));
    // A click on a row selects it and the chart follows.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7002));
}

void TestFinding::the_count_follows_every_change()
{
    // Fault caught: the count was set only when the rows moved, so it was blank when the bar
    // first opened and stale after an add, a removal or an import.
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 0 of 0 targets"));
    add_by_hand(*w, QStringLiteral("127.0.0.1"), up->port());
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 1 of 1 targets"));
    QTest::keyClicks(find_field(), QStringLiteral("nothing"));
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 0 of 1 targets"));
    find_field()->clear();
    add_by_hand(*w, QStringLiteral("127.0.0.1"), down_a->port());
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 2 of 2 targets"));

    // Down only follows the statuses as they are drawn.
    find_named<QCheckBox>(*w, QStringLiteral("Down only"))->click();
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 0 of 2 targets"));
    button(*w, QStringLiteral("Start monitoring"))->click();
    QTRY_COMPARE(count_label()->text(), QStringLiteral("Showing 1 of 2 targets"));
    button(*w, QStringLiteral("Stop"))->click();

    QTemporaryDir dir;
    dialogs.answer = dir.filePath(QStringLiteral("list.txt"));
    QFile file(dialogs.answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("127.0.0.1:7001\n127.0.0.1:7002\n");
    file.close();
    button(*w, QStringLiteral("Import TXT"))->click();
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 1 of 4 targets"));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(count_label()->text(), QStringLiteral("Showing 0 of 3 targets"));
}

void TestFinding::only_the_running_pill_opens_the_bar()
{
    // IDLE counts nothing, so it leads nowhere; RUNNING leads to the targets it does not count.
    add_by_hand(*w, QStringLiteral("127.0.0.1"), up->port());
    QLabel* state = pill(*w, QStringLiteral("Monitoring state:"));
    QTest::mouseClick(state, Qt::LeftButton);
    QVERIFY(!find_field()->isVisible());
    button(*w, QStringLiteral("Start monitoring"))->click();
    QTRY_VERIFY(state->text().contains(QStringLiteral("RUNNING")));
    QTest::mouseClick(state, Qt::LeftButton);
    QVERIFY(find_field()->isVisible());
    button(*w, QStringLiteral("Stop"))->click();
}

void TestFinding::a_target_the_filter_hid_is_selected_again()
{
    // Fault caught: a target hidden by the filter lost the selection for good, so clearing the
    // filter left nothing selected and the chart empty.
    for (const int port : {7001, 7002, 7003})
        add_by_hand(*w, QStringLiteral("127.0.0.1"), port);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7003));
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(find_field(), QStringLiteral(":7001"));
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart (select a target)"));
    // Esc from the table, where the user went back to.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!find_field()->isVisible());
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7003));

    // A target chosen meanwhile stays chosen.
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(find_field(), QStringLiteral(":7001"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7001));
    QTest::keyClick(table, Qt::Key_Escape);
    QCOMPARE(chart_title_label()->text(), QStringLiteral("Latency chart: ") + target(7001));
}

QTEST_MAIN(TestFinding)
#include "test_finding.moc"
