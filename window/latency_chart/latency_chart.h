#pragma once

#include <QFrame>
#include <QList>
#include <QPointF>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;
class TargetStats;

// The chart card: the latest probes of one target as a line of latency over probe position,
// broken where probes failed, under a title naming the target. The axes and the lines are
// kept and redrawn in place.
class LatencyChart : public QFrame {
    Q_OBJECT
public:
    explicit LatencyChart(QWidget* parent);

    // Draws `target`'s history, or an empty chart with the axes as they were when none.
    void show_target(const TargetStats* target);

private:
    // Draws each stretch of successive successes as a line of its own, so that the line
    // breaks where probes failed.
    void draw_runs(const QList<QList<QPointF>>& runs);
    QLineSeries* add_line();

    QLabel* title_;
    QChart* chart_;
    QValueAxis* axis_x_;
    QValueAxis* axis_y_;
    QChartView* view_;
    QList<QLineSeries*> run_lines_; // owned by the chart; reused, never fewer
};
