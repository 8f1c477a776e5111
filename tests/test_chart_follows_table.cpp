// The latency chart follows the results table: it draws the selected target, and is drawn
// again when a drawing brings that target a result.
#include "main_window.h"
#include "support/window_test.h"

#include <QTest>

class TestChartFollowsTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selected_target_is_drawn_from_its_record();
    void no_selection_empties_the_chart();
    void redrawn_when_the_selected_target_gets_a_result();
};

void TestChartFollowsTable::selected_target_is_drawn_from_its_record()
{
    MainWindow w;
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart (select a target)"));
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 2);
    record_probes(*records(w)[1], {3000.0, failed_probe, 12.0, 14.0}, reason::timeout);
    results_table(w)->selectRow(1); // the selection change redraws the chart

    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart: 127.0.0.1:2"));
    QCOMPARE(chart_points(w), (QList<QPointF>{{0, 3000.0}, {2, 12.0}, {3, 14.0}}));
    QCOMPARE(chart_axis(w, Qt::Vertical)->max(), 2000.0);
}

void TestChartFollowsTable::no_selection_empties_the_chart()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1); // selected, as the first target added
    records(w)[0]->record({true, 900.0, reason::ok});
    draw_rows_now(w, {0});
    QCOMPARE(chart_points(w).size(), 1);

    results_table(w)->selectionModel()->clear();
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart (select a target)"));
    QVERIFY(chart_points(w).isEmpty());
}

void TestChartFollowsTable::redrawn_when_the_selected_target_gets_a_result()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 2);
    results_table(w)->selectRow(0);

    // A result for another target leaves the chart alone.
    records(w)[1]->record({true, 7.0, reason::ok});
    draw_rows_now(w, {1});
    QVERIFY(chart_points(w).isEmpty());

    records(w)[0]->record({true, 3.0, reason::ok});
    draw_rows_now(w, {0});
    QCOMPARE(chart_points(w), (QList<QPointF>{{0, 3.0}}));
}

QTEST_MAIN(TestChartFollowsTable)
#include "test_chart_follows_table.moc"
