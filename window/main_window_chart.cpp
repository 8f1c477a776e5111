// The latency chart of the selected target.
#include "main_window.h"

#include "chart_plot.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QTableWidget>
#include <QValueAxis>

namespace {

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
    // `series` holds every point shown; a line through it all would cross the failures, so
    // it is not drawn itself: one line per stretch of successes draws it (draw_runs).
    series->setVisible(false);
    axis_x = make_axis(chart_span, 7, chart);
    axis_y = make_axis(chart_default_top_ms, 6, chart);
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
        draw_runs({});
        chart_title->setText(chart_title_for(nullptr));
        return;
    }
    const TargetStats& target = *targets[static_cast<std::size_t>(row)];
    const ChartPlot plot = chart_plot(target.history());
    chart_title->setText(chart_title_for(&target));
    series->replace(plot.points());
    draw_runs(plot.runs);
    axis_x->setRange(0, chart_span);
    axis_y->setRange(0, plot.top);
}

void MainWindow::draw_runs(const QList<QList<QPointF>>& runs)
{
    while (run_lines.size() < runs.size()) {
        auto* line = new QLineSeries(chart);
        chart->addSeries(line);
        line->attachAxis(axis_x);
        line->attachAxis(axis_y);
        line->setPen(series->pen()); // the theme's colour for the chart's one series
        line->setColor(series->color());
        run_lines.append(line);
    }
    for (qsizetype i = 0; i < run_lines.size(); ++i) {
        const QList<QPointF> run = i < runs.size() ? runs[i] : QList<QPointF>();
        // A success between two failures has no line to draw: it shows as a dot.
        run_lines[i]->setPointsVisible(run.size() == 1);
        run_lines[i]->replace(run);
    }
}
