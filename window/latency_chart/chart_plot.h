#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class TargetStats;

// The latency chart's fixed frame: how many of the latest probes it spans, and the height
// of its scale before any target is drawn.
inline constexpr int CHART_SPAN = 60;
inline constexpr double CHART_DEFAULT_TOP_MS = 200.0;

// What the chart shows for one history. Needs no window.
struct ChartPlot {
    // Stretches of line, oldest first: each holds consecutive successful probes as points
    // (x = position among the shown probes, y = latency in ms). A failed probe keeps its
    // position but has no point, and ends the stretch before it, so the break between two
    // stretches is where the failures were. A lone success between failures is a stretch
    // of one point.
    QList<QList<QPointF>> runs;
    // The vertical scale runs from 0 to this many milliseconds.
    double top = CHART_DEFAULT_TOP_MS;
};

// The chart of `history` (oldest first, none for a failed probe): its latest `CHART_SPAN`
// entries as points from x = 0, and a scale with headroom over the slowest latency in the
// whole history, so that the scale does not jump when a slow probe scrolls out of view.
ChartPlot chart_plot_for(const std::vector<std::optional<double>>& history);

// The chart card's title for a target, or for none selected.
QString chart_title_for(const TargetStats* target);
// What the chart shows, for a screen reader, for a target or for none selected.
QString chart_description_for(const TargetStats* target);
