// The latency chart of the selected target: its points and its vertical scale.
#include "latency_chart/chart_plot.h"
#include "main_window.h"
#include "support/window_test.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <algorithm>

namespace {

using Runs = QList<QList<QPointF>>;

std::vector<std::optional<double>> history_of(const QList<double>& probes)
{
    std::vector<std::optional<double>> out;
    for (const double ms : probes)
        out.push_back(std::isnan(ms) ? std::nullopt : std::optional<double>(ms));
    return out;
}

} // namespace

class TestLatencyChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initial_chart();
    void plot_of_a_history_data();
    void plot_of_a_history();
    void titles();
    void selected_target_is_drawn_from_its_record();
    void no_current_row_empties_the_chart();
    void redrawn_when_the_current_row_gets_a_result();
    void line_breaks_at_failed_probes();
};

void TestLatencyChart::initial_chart()
{
    MainWindow w;
    QVERIFY(!w.latency_chart()->chart()->legend()->isVisible());
    QVERIFY(!w.latency_chart()->chart()->isBackgroundVisible());
    QVERIFY(!w.latency_chart()->chart()->isPlotAreaBackgroundVisible());
    QCOMPARE(w.latency_chart()->view()->chart(), w.latency_chart()->chart());
    QCOMPARE(w.latency_chart()->chart()->series().first()->attachedAxes().size(), 2);
    QCOMPARE(w.latency_chart()->axis_x()->alignment(), Qt::AlignBottom);
    QCOMPARE(w.latency_chart()->axis_y()->alignment(), Qt::AlignLeft);
    for (QValueAxis* axis : {w.latency_chart()->axis_x(), w.latency_chart()->axis_y()})
        QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    QCOMPARE(w.latency_chart()->axis_x()->tickCount(), 7);
    QCOMPARE(w.latency_chart()->axis_y()->tickCount(), 6);
    QCOMPARE(w.latency_chart()->axis_x()->max(), 60.0);
    QCOMPARE(w.latency_chart()->axis_y()->max(), 200.0);
    QVERIFY(w.latency_chart()->points().isEmpty());
}

void TestLatencyChart::plot_of_a_history_data()
{
    QTest::addColumn<QList<double>>("probes"); // oldest first; failed_probe for a failure
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<double>("top");

    QTest::newRow("no probes") << QList<double>{} << Runs{} << 280.0;
    QTest::newRow("only failures") << QList<double>{failed_probe, failed_probe} << Runs{} << 280.0;
    QTest::newRow("small latencies meet the floor")
        << QList<double>{10.0, 20.0} << Runs{{{0, 10.0}, {1, 20.0}}} << 50.0;
    QTest::newRow("a failure breaks the line")
        << QList<double>{100.0, failed_probe, 250.0} << Runs{{{0, 100.0}}, {{2, 250.0}}} << 350.0;
    QTest::newRow("failures at both ends and a run of them")
        << QList<double>{failed_probe, 5.0, 6.0, failed_probe, failed_probe, 7.0, failed_probe}
        << Runs{{{1, 5.0}, {2, 6.0}}, {{5, 7.0}}} << 50.0;
    QTest::newRow("huge latency meets the ceiling")
        << QList<double>{1500.0, 3.0} << Runs{{{0, 1500.0}, {1, 3.0}}} << 2000.0;

    // 120 probes, where only the newest 60 are drawn. The one huge latency is in the older
    // half: not drawn, yet it still lifts the scale to its ceiling. Every seventh probe fails,
    // which shows as these positions among the newest 60.
    QList<double> long_run;
    for (int i = 0; i < 120; ++i)
        long_run << (i == 10 ? 1500.0 : (i % 7 == 3 ? failed_probe : 1.0 + i));
    Runs newest;
    int start = 0;
    for (const int gap : {6, 13, 20, 27, 34, 41, 48, 55, 60}) {
        QList<QPointF> run;
        for (int x = start; x < gap; ++x)
            run.append({double(x), 1.0 + x + 60});
        newest.append(run);
        start = gap + 1;
    }
    QTest::newRow("120 probes with failures and an old slow one") << long_run << newest << 2000.0;

    // The record keeps 120 probes: once the slow one has aged out of it, the scale drops.
    QTest::newRow("slow probe aged out") << long_run.mid(11) << newest << 120.0 * 1.4;
}

void TestLatencyChart::plot_of_a_history()
{
    QFETCH(QList<double>, probes);
    QFETCH(Runs, runs);
    QFETCH(double, top);

    const ChartPlot plot = chart_plot_for(history_of(probes));
    QCOMPARE(plot.runs, runs);
    QCOMPARE(plot.top, top);
    QList<QPointF> all;
    for (const auto& run : runs)
        all += run;
    QCOMPARE(plot.points(), all);
}

void TestLatencyChart::titles()
{
    const TargetStats target("a.b", 8080, std::string("192.0.2.7"));
    QCOMPARE(chart_title_for(&target), QStringLiteral("Latency chart: a.b:8080"));
    QCOMPARE(chart_title_for(nullptr), QStringLiteral("Latency chart (select a target)"));
    QCOMPARE(MainWindow().latency_chart()->title()->text(), chart_title_for(nullptr));
}

void TestLatencyChart::selected_target_is_drawn_from_its_record()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    TargetStats& target = *w.target_list()[1];
    record_probes(target, {3000.0, failed_probe, 12.0, 14.0}, reason::timeout);
    w.table()->selectRow(1); // the selection change redraws the chart

    const ChartPlot plot = chart_plot_for(target.history());
    QCOMPARE(w.latency_chart()->title()->text(), QStringLiteral("Latency chart: 127.0.0.1:2"));
    QCOMPARE(w.latency_chart()->points(), plot.points());
    QCOMPARE(w.latency_chart()->axis_y()->min(), 0.0);
    QCOMPARE(w.latency_chart()->axis_y()->max(), plot.top);
    QCOMPARE(w.latency_chart()->axis_x()->min(), 0.0);
    QCOMPARE(w.latency_chart()->axis_x()->max(), 60.0);
}

void TestLatencyChart::no_current_row_empties_the_chart()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.target_list()[0]->record({true, 900.0, reason::ok});
    w.table()->selectRow(0);
    QCOMPARE(w.latency_chart()->points().size(), 1);

    w.table()->setCurrentIndex(QModelIndex());
    w.refresh_chart_from_selection();
    QCOMPARE(w.latency_chart()->title()->text(), QStringLiteral("Latency chart (select a target)"));
    QVERIFY(w.latency_chart()->points().isEmpty());
    QCOMPARE(w.latency_chart()->axis_y()->max(), 900.0 * 1.4); // the scale stays as it was
}

void TestLatencyChart::redrawn_when_the_current_row_gets_a_result()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    w.append_target("127.0.0.1", 2);
    w.table()->selectRow(0);

    // A result for another row leaves the chart alone.
    w.target_list()[1]->record({true, 7.0, reason::ok});
    w.draw_row(1);
    QVERIFY(w.latency_chart()->points().isEmpty());

    w.target_list()[0]->record({true, 3.0, reason::ok});
    w.draw_row(0);
    QCOMPARE(w.latency_chart()->points(), (QList<QPointF>{{0, 3.0}}));
}

void TestLatencyChart::line_breaks_at_failed_probes()
{
    MainWindow w;
    w.append_target("127.0.0.1", 1);
    TargetStats& target = *w.target_list()[0];
    record_probes(target, {5.0, 6.0, failed_probe, failed_probe, 9.0, failed_probe, 7.0, 8.0},
                  reason::refused);
    w.table()->selectRow(0);

    // What the chart draws: its visible lines, each a polyline through its points.
    QList<QPointF> drawn;
    QList<QLineSeries*> dots;
    for (QAbstractSeries* s : w.latency_chart()->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (line == nullptr || !line->isVisible() || line->points().isEmpty())
            continue;
        const QList<QPointF> points = line->points();
        for (qsizetype i = 1; i < points.size(); ++i)
            QVERIFY2(points[i].x() - points[i - 1].x() == 1.0,
                     qPrintable(QStringLiteral("a line crosses from x=%1 to x=%2")
                                    .arg(points[i - 1].x())
                                    .arg(points[i].x())));
        if (points.size() == 1)
            dots << line;
        drawn << points;
    }
    std::sort(drawn.begin(), drawn.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    QCOMPARE(drawn, w.latency_chart()->points());
    QCOMPARE(drawn.size(), 5);
    // The success alone between two failures still shows.
    QCOMPARE(dots.size(), 1);
    QVERIFY(dots[0]->pointsVisible());

    // A later history with fewer stretches leaves no stale line behind.
    w.append_target("127.0.0.1", 2);
    record_probes(*w.target_list()[1], {4.0, 4.5}, reason::refused);
    w.table()->selectRow(1);
    int lines_with_points = 0;
    for (QAbstractSeries* s : w.latency_chart()->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->isVisible())
            lines_with_points += line->points().isEmpty() ? 0 : 1;
    QCOMPARE(lines_with_points, 1);
}

QTEST_MAIN(TestLatencyChart)
#include "test_latency_chart.moc"
