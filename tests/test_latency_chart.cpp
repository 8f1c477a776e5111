// The latency chart of the selected target: its points and its vertical scale.
#include "main_window.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <limits>

namespace {

constexpr double failed = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestLatencyChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initial_chart();
    void history_to_points_and_scale_data();
    void history_to_points_and_scale();
    void no_current_row_empties_the_chart();
    void redrawn_when_the_current_row_gets_a_result();
};

void TestLatencyChart::initial_chart()
{
    MainWindow w;
    QVERIFY(!w.chart->legend()->isVisible());
    QVERIFY(!w.chart->isBackgroundVisible());
    QVERIFY(!w.chart->isPlotAreaBackgroundVisible());
    QCOMPARE(w.chart_view->chart(), w.chart);
    QCOMPARE(w.series->attachedAxes().size(), 2);
    QCOMPARE(w.axis_x->alignment(), Qt::AlignBottom);
    QCOMPARE(w.axis_y->alignment(), Qt::AlignLeft);
    for (QValueAxis* axis : {w.axis_x, w.axis_y})
        QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    QCOMPARE(w.axis_x->tickCount(), 7);
    QCOMPARE(w.axis_y->tickCount(), 6);
    QCOMPARE(w.axis_x->max(), 60.0);
    QCOMPARE(w.axis_y->max(), 200.0);
    QVERIFY(w.series->points().isEmpty());
}

void TestLatencyChart::history_to_points_and_scale_data()
{
    QTest::addColumn<QList<double>>("probes"); // oldest first; NaN for a failed probe
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<double>("top");

    QTest::newRow("no probes") << QList<double>{} << QList<QPointF>{} << 280.0;
    QTest::newRow("only failures") << QList<double>{failed, failed} << QList<QPointF>{} << 280.0;
    QTest::newRow("small latencies meet the floor")
        << QList<double>{10.0, 20.0} << QList<QPointF>{{0, 10.0}, {1, 20.0}} << 50.0;
    QTest::newRow("headroom over the slowest")
        << QList<double>{100.0, failed, 250.0} << QList<QPointF>{{0, 100.0}, {2, 250.0}} << 350.0;

    // 120 probes, where only the newest 60 are drawn. The one huge latency is in the older
    // half: not drawn, yet it still caps the scale at its ceiling.
    QList<double> long_run;
    QList<QPointF> newest;
    for (int i = 0; i < 120; ++i) {
        const double ms = i == 10 ? 1500.0 : (i % 7 == 3 ? failed : 1.0 + i);
        long_run << ms;
        if (i >= 60 && !std::isnan(ms))
            newest << QPointF(i - 60, ms);
    }
    QTest::newRow("120 probes with failures and an old slow one") << long_run << newest << 2000.0;

    // Beyond 120 probes the oldest fall out of the kept history, and with them the slow one.
    QList<double> longer = long_run;
    QList<QPointF> newest_after;
    for (int i = 0; i < 11; ++i)
        longer << 5.0;
    for (int i = 71; i < 131; ++i)
        if (!std::isnan(longer[i]))
            newest_after << QPointF(i - 71, longer[i]);
    QTest::newRow("slow probe aged out") << longer << newest_after << 120.0 * 1.4;
}

void TestLatencyChart::history_to_points_and_scale()
{
    QFETCH(QList<double>, probes);
    QFETCH(QList<QPointF>, points);
    QFETCH(double, top);

    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    for (double ms : probes)
        w.target_list()[1]->record(std::isnan(ms) ? ProbeResult{false, std::nullopt, "TIMEOUT"}
                                                  : ProbeResult{true, ms, "OK"});
    w.table->selectRow(1); // the selection change redraws the chart

    QCOMPARE(w.chart_title->text(), QStringLiteral("Latency chart: 127.0.0.1:2"));
    QCOMPARE(w.series->points(), points);
    QCOMPARE(w.axis_y->min(), 0.0);
    QCOMPARE(w.axis_y->max(), top);
    QCOMPARE(w.axis_x->min(), 0.0);
    QCOMPARE(w.axis_x->max(), 60.0);
}

void TestLatencyChart::no_current_row_empties_the_chart()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.target_list()[0]->record({true, 900.0, "OK"});
    w.table->selectRow(0);
    QCOMPARE(w.series->points().size(), 1);

    w.table->setCurrentIndex(QModelIndex());
    w.refresh_chart_from_selection();
    QCOMPARE(w.chart_title->text(), QStringLiteral("Latency chart (select a target)"));
    QVERIFY(w.series->points().isEmpty());
    QCOMPARE(w.axis_y->max(), 900.0 * 1.4); // the scale stays as it was
}

void TestLatencyChart::redrawn_when_the_current_row_gets_a_result()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    w.table->selectRow(0);

    // A result for another row leaves the chart alone.
    w.target_list()[1]->record({true, 7.0, "OK"});
    w.on_row_updated(1);
    QVERIFY(w.series->points().isEmpty());

    w.target_list()[0]->record({true, 3.0, "OK"});
    w.on_row_updated(0);
    QCOMPARE(w.series->points(), (QList<QPointF>{{0, 3.0}}));
}

QTEST_MAIN(TestLatencyChart)
#include "test_latency_chart.moc"
