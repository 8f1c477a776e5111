/*
 * Computes what the chart draws in two passes over a history: one over every entry for the scale,
 * one over the newest entries for the points. The text functions take null as no target selected.
 */
#include "latency_chart/chart_plot.h"

#include "shown_values.h"

#include <algorithm>

namespace {

constexpr double FLOOR_TOP_MS = 50.0;
constexpr double CEILING_TOP_MS = 2000.0;
constexpr double HEADROOM = 1.4;

} // namespace

ChartPlot chart_plot_for(const std::vector<std::optional<double>>& history)
{
    ChartPlot plot;
    std::optional<double> slowest;
    for (const auto& entry : history)
        if (entry && (!slowest || *entry > *slowest))
            slowest = entry;
    // A slowest latency of 100 gives a top of 140; 20 gives 28, raised to 50; 1800 gives 2520, cut
    // to 2000. With no success at all the top is 280, from the default.
    plot.top = std::max(
        FLOOR_TOP_MS, std::min(CEILING_TOP_MS, slowest.value_or(CHART_DEFAULT_TOP_MS) * HEADROOM));

    const std::size_t first =
        history.size() > CHART_SPAN ? history.size() - CHART_SPAN : std::size_t{0};
    bool in_run = false;
    for (std::size_t i = first; i < history.size(); ++i) {
        if (!history[i]) {
            in_run = false;
            continue;
        }
        if (!in_run)
            plot.runs.append(QList<QPointF>());
        in_run = true;
        // With 100 entries `first` is 40, so entry 99 lands at x = 59.
        plot.runs.last().append(QPointF(static_cast<double>(i - first), *history[i]));
    }
    return plot;
}

QString chart_title_for(const TargetStats* target)
{
    if (target == nullptr)
        return QStringLiteral("Latency chart (select a target)");
    return QStringLiteral("Latency chart: %1").arg(target_name(*target));
}

QString chart_description_for(const TargetStats* target)
{
    if (target == nullptr)
        return QStringLiteral("No target selected; select one in the results table");
    return QStringLiteral("Latency in milliseconds of %1 over its last %2 probes")
        .arg(target_name(*target))
        .arg(CHART_SPAN);
}
