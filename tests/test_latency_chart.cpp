// The latency chart card alone: its points, its lines and its vertical scale.
#include "latency_chart/chart_plot.h"
#include "latency_chart/latency_chart.h"
#include "support/chart_reading.h"
#include "target_stats.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Runs = QList<QList<QPointF>>;

// Stands for a failed probe in a list of latencies.
constexpr double failed_probe = std::numeric_limits<double>::quiet_NaN();

std::vector<std::optional<double>> history_of(const QList<double>& probes)
{
    std::vector<std::optional<double>> out;
    for (const double ms : probes)
        out.push_back(std::isnan(ms) ? std::nullopt : std::optional<double>(ms));
    return out;
}

// A target of `port` on loopback that has had `probes`, oldest first.
std::unique_ptr<TargetStats> target_with(int port, const QList<double>& probes)
{
    auto target = std::make_unique<TargetStats>("127.0.0.1", port, std::nullopt);
    for (const double ms : probes)
        target->record(std::isnan(ms) ? ProbeResult{false, std::nullopt, reason::refused}
                                      : ProbeResult{true, ms, reason::ok});
    return target;
}

// The chart card's title, which names the target drawn.
QLabel* title_of(const LatencyChart& chart)
{
    return chart.findChild<QLabel*>();
}

} // namespace

class TestLatencyChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initial_chart();
    void plot_of_a_history_data();
    void plot_of_a_history();
    void titles();
    void a_target_is_drawn_from_its_record();
    void no_target_empties_the_chart();
    void line_breaks_at_failed_probes();
};

void TestLatencyChart::initial_chart()
{
    QWidget window;
    LatencyChart card(&window);
    QChart* chart = chart_of(card);
    QVERIFY(!chart->legend()->isVisible());
    QVERIFY(!chart->isBackgroundVisible());
    QVERIFY(!chart->isPlotAreaBackgroundVisible());
    QCOMPARE(chart->series().first()->attachedAxes().size(), 2);
    QValueAxis* x = chart_axis(card, Qt::Horizontal);
    QValueAxis* y = chart_axis(card, Qt::Vertical);
    QCOMPARE(x->alignment(), Qt::AlignBottom);
    QCOMPARE(y->alignment(), Qt::AlignLeft);
    for (QValueAxis* axis : {x, y})
        QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    QCOMPARE(x->tickCount(), 7);
    QCOMPARE(y->tickCount(), 6);
    QCOMPARE(x->max(), 60.0);
    QCOMPARE(y->max(), 200.0);
    QVERIFY(chart_points(card).isEmpty());
    QCOMPARE(title_of(card)->text(), QStringLiteral("Latency chart (select a target)"));
    QCOMPARE(title_of(card)->objectName(), QStringLiteral("Sub")); // the style sheet's name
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
}

void TestLatencyChart::titles()
{
    const TargetStats target("a.b", 8080, std::string("192.0.2.7"));
    QCOMPARE(chart_title_for(&target), QStringLiteral("Latency chart: a.b:8080"));
    QCOMPARE(chart_title_for(nullptr), QStringLiteral("Latency chart (select a target)"));
}

void TestLatencyChart::a_target_is_drawn_from_its_record()
{
    QWidget window;
    LatencyChart card(&window);
    const auto target = target_with(2, {3000.0, failed_probe, 12.0, 14.0});

    card.show_target(target.get());

    const ChartPlot plot = chart_plot_for(target->history());
    QCOMPARE(title_of(card)->text(), QStringLiteral("Latency chart: 127.0.0.1:2"));
    QCOMPARE(chart_runs(card), plot.runs);
    QCOMPARE(chart_axis(card, Qt::Vertical)->min(), 0.0);
    QCOMPARE(chart_axis(card, Qt::Vertical)->max(), plot.top);
    QCOMPARE(chart_axis(card, Qt::Horizontal)->min(), 0.0);
    QCOMPARE(chart_axis(card, Qt::Horizontal)->max(), 60.0);
    QCOMPARE(chart_view(card)->accessibleDescription(), chart_description_for(target.get()));
}

void TestLatencyChart::no_target_empties_the_chart()
{
    QWidget window;
    LatencyChart card(&window);
    const auto target = target_with(1, {900.0});
    card.show_target(target.get());
    QCOMPARE(chart_points(card).size(), 1);

    card.show_target(nullptr);
    QCOMPARE(title_of(card)->text(), QStringLiteral("Latency chart (select a target)"));
    QVERIFY(chart_points(card).isEmpty());
    QCOMPARE(chart_axis(card, Qt::Vertical)->max(), 900.0 * 1.4); // the scale stays as it was
    QCOMPARE(chart_view(card)->accessibleDescription(), chart_description_for(nullptr));
}

void TestLatencyChart::line_breaks_at_failed_probes()
{
    QWidget window;
    LatencyChart card(&window);
    const auto target =
        target_with(1, {5.0, 6.0, failed_probe, failed_probe, 9.0, failed_probe, 7.0, 8.0});
    card.show_target(target.get());

    // What the chart draws: its visible lines, each a polyline through its points.
    QList<QPointF> drawn;
    QList<QLineSeries*> dots;
    for (QLineSeries* line : chart_lines(card)) {
        if (!line->isVisible() || line->points().isEmpty())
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
    QCOMPARE(drawn, (QList<QPointF>{{0, 5.0}, {1, 6.0}, {4, 9.0}, {6, 7.0}, {7, 8.0}}));
    // The success alone between two failures still shows.
    QCOMPARE(dots.size(), 1);
    QVERIFY(dots[0]->pointsVisible());

    // A later history with fewer stretches leaves no stale line behind.
    const auto other = target_with(2, {4.0, 4.5});
    card.show_target(other.get());
    int lines_with_points = 0;
    for (QLineSeries* line : chart_lines(card))
        lines_with_points += line->isVisible() && !line->points().isEmpty() ? 1 : 0;
    QCOMPARE(lines_with_points, 1);
}

QTEST_MAIN(TestLatencyChart)
#include "test_latency_chart.moc"
