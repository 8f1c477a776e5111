#include "latency_chart/latency_chart.h"

#include "accessible/accessible_factory.h"
#include "latency_chart/chart_plot.h"
#include "latency_chart/elided_label.h"
#include "target_stats.h"
#include "theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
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

// The chart view as a screen reader meets it: a chart, read through its name and description,
// without the scroll area's parts (viewport, hidden scroll bars) as unnamed children.
class ChartInterface : public QAccessibleWidget {
public:
    explicit ChartInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::Chart) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* chart_interface(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String(QChartView::staticMetaObject.className()))
        return nullptr;
    // Owned by the toolkit's cache of interfaces, which drops it with the view.
    return new ChartInterface(static_cast<QWidget*>(object));
}

} // namespace

LatencyChart::LatencyChart(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(CARD_PADDING);
    title_ = new MiddleElidedLabel(chart_title_for(nullptr), this);
    title_->setObjectName(QStringLiteral("Sub"));
    column->addWidget(title_);

    chart_ = new QChart;
    // Light axis labels and grid for the dark card behind the chart.
    chart_->setTheme(QChart::ChartThemeDark);
    chart_->legend()->hide();
    chart_->setBackgroundVisible(false);
    chart_->setPlotAreaBackgroundVisible(false);
    axis_x_ = make_axis(CHART_SPAN, 7, chart_);
    axis_y_ = make_axis(CHART_DEFAULT_TOP_MS, 6, chart_);
    chart_->addAxis(axis_x_, Qt::AlignBottom);
    chart_->addAxis(axis_y_, Qt::AlignLeft);
    // The first line takes the theme's colour for a chart's first series; the others copy it.
    add_line();

    install_accessible_factory(&chart_interface);
    view_ = new QChartView(chart_, this); // the view owns the chart
    view_->setAccessibleName(QStringLiteral("Latency chart"));
    view_->setAccessibleDescription(chart_description_for(nullptr));
    view_->setRenderHint(QPainter::Antialiasing);
    // Nothing in the chart takes input; Tab passes it by.
    view_->setFocusPolicy(Qt::NoFocus);
    // The application's style sheet paints every widget; the card must show through here.
    view_->setStyleSheet(QStringLiteral("background: transparent;"));
    column->addWidget(view_, 1);
}

void LatencyChart::show_target(const TargetStats* target)
{
    title_->setText(chart_title_for(target));
    // Set only when it changes: each change is sent to assistive technology.
    if (const QString about = chart_description_for(target);
        about != view_->accessibleDescription())
        view_->setAccessibleDescription(about);
    if (target == nullptr) {
        draw_runs({});
        return;
    }
    const ChartPlot plot = chart_plot_for(target->history());
    draw_runs(plot.runs);
    axis_x_->setRange(0, CHART_SPAN);
    axis_y_->setRange(0, plot.top);
}

QLineSeries* LatencyChart::add_line()
{
    auto* line = new QLineSeries(chart_);
    chart_->addSeries(line);
    line->attachAxis(axis_x_);
    line->attachAxis(axis_y_);
    if (!run_lines_.isEmpty()) {
        line->setPen(run_lines_.first()->pen());
        line->setColor(run_lines_.first()->color());
    }
    run_lines_.append(line);
    return line;
}

void LatencyChart::draw_runs(const QList<QList<QPointF>>& runs)
{
    while (run_lines_.size() < runs.size())
        add_line();
    for (qsizetype i = 0; i < run_lines_.size(); ++i) {
        const QList<QPointF> run = i < runs.size() ? runs[i] : QList<QPointF>();
        // A success between two failures has no line to draw: it shows as a dot.
        run_lines_[i]->setPointsVisible(run.size() == 1);
        run_lines_[i]->replace(run);
    }
}
