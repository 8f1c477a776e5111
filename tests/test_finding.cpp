// Finding targets among many in the window: the find bar by keyboard and from the header's
// pill, "Down only" on live results, a notification's target revealed through a filter, and
// Remove, Copy and the chart acting on the selected target under a sort and a filter.
#include "main_window.h"
#include "notices/status_notifier.h"
#include "results_table/results_table.h"
#include "shown_values.h"
#include "support/loopback.h"
#include "support/widgets.h"
#include "support/window_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

} // namespace

class TestFinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void find_bar_by_keyboard_and_from_the_pill();
    void a_notification_reveals_a_hidden_target();
    void remove_copy_and_chart_follow_the_target();

private:
    // Two targets that answer and two that refuse, monitored until each has a result.
    void monitor();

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
    w = std::make_unique<MainWindow>();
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

void TestFinding::monitor()
{
    for (const int port : {up->port(), down_a->port(), up_too->port(), down_b->port()}) {
        w->append_target("127.0.0.1", port);
        listed << target(port);
    }
    w->update_controls_state();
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

    // The state pill leads to the targets that are not online.
    auto* pill = find_named_from<QLabel>(*w, QStringLiteral("Monitoring state:"));
    QVERIFY(pill != nullptr);
    QTest::mouseClick(pill, Qt::LeftButton);
    QVERIFY(field->isVisible());
    QVERIFY(down_only->isChecked());
    QCOMPARE(shown_targets(table),
             (QStringList{listed[1] + " (127.0.0.1)", listed[3] + " (127.0.0.1)"}));
    QCOMPARE(count->text(), QStringLiteral("Showing 2 of 4 targets"));
    QTest::keyClick(down_only, Qt::Key_Escape);
    QVERIFY(!down_only->isChecked());
    QCOMPARE(shown_targets(table).size(), 4);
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

QTEST_MAIN(TestFinding)
#include "test_finding.moc"
