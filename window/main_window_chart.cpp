// The latency chart of the selected target.
#include "main_window.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int shown_probes = 60;
constexpr double default_top_ms = 200.0;
constexpr double floor_top_ms = 50.0;
constexpr double ceiling_top_ms = 2000.0;
constexpr double headroom = 1.4;

QValueAxis* make_axis(double top, int ticks, QObject* parent)
{
    auto* axis = new QValueAxis(parent);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setRange(0, top);
    axis->setTickCount(ticks);
    return axis;
}

} // namespace

QChartView* MainWindow::build_chart(QWidget* parent)
{
    chart = new QChart;
    // Light axis labels and grid for the dark card behind the chart.
    chart->setTheme(QChart::ChartThemeDark);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);

    series = new QLineSeries(chart);
    chart->addSeries(series);
    axis_x = make_axis(shown_probes, 7, chart);
    axis_y = make_axis(default_top_ms, 6, chart);
    chart->addAxis(axis_x, Qt::AlignBottom);
    chart->addAxis(axis_y, Qt::AlignLeft);
    series->attachAxis(axis_x);
    series->attachAxis(axis_y);

    chart_view = new QChartView(chart, parent); // the view owns the chart
    chart_view->setRenderHint(QPainter::Antialiasing);
    // Nothing in the chart takes input; Tab passes it by.
    chart_view->setFocusPolicy(Qt::NoFocus);
    // The application's style sheet paints every widget; the card must show through here.
    chart_view->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(table, &QTableWidget::itemSelectionChanged, this,
            &MainWindow::refresh_chart_from_selection);
    return chart_view;
}

void MainWindow::refresh_chart_from_selection()
{
    const int row = table->currentRow();
    if (row < 0 || row >= static_cast<int>(targets.size())) {
        series->clear();
        chart_title->setText(QStringLiteral("Latency chart (select a target)"));
        return;
    }
    const TargetStats& target = *targets[static_cast<std::size_t>(row)];
    const std::vector<std::optional<double>> history = target.history();
    chart_title->setText(QStringLiteral("Latency chart: %1:%2")
                             .arg(QString::fromStdString(target.host))
                             .arg(target.port));

    // The scale looks at every kept probe, not only the ones drawn, so it does not jump
    // when a slow probe scrolls out of view.
    std::optional<double> slowest;
    for (const auto& entry : history)
        if (entry && (!slowest || *entry > *slowest))
            slowest = entry;
    const double top = std::max(
        floor_top_ms, std::min(ceiling_top_ms, slowest.value_or(default_top_ms) * headroom));

    // Failed probes keep their place on the time line but get no point.
    const std::size_t first =
        history.size() > shown_probes ? history.size() - shown_probes : std::size_t{0};
    QList<QPointF> points;
    points.reserve(shown_probes);
    for (std::size_t i = first; i < history.size(); ++i)
        if (history[i])
            points.append(QPointF(static_cast<double>(i - first), *history[i]));
    series->replace(points);

    axis_x->setRange(0, shown_probes);
    axis_y->setRange(0, top);
}
