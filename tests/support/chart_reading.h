#pragma once

// The latency chart read as drawn: its view found by the name a screen reader says, then the
// chart, its axes and its lines by kind.

#include "support/widgets.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QValueAxis>
#include <QtGlobal>

inline QChartView* chart_view(const QObject& root)
{
    QChartView* view = find_named<QChartView>(root, QStringLiteral("Latency chart"));
    if (view == nullptr)
        qFatal("no single chart view \"Latency chart\"");
    return view;
}

inline QChart* chart_of(const QObject& root)
{
    return chart_view(root)->chart();
}

// The axis along `orientation`: x is the probe's position, y its latency.
inline QValueAxis* chart_axis(const QObject& root, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart_of(root)->axes(orientation);
    if (axes.size() != 1)
        qFatal("the chart has %d axes along one side", static_cast<int>(axes.size()));
    return qobject_cast<QValueAxis*>(axes.first());
}

// Every line of the chart, in the order they were added.
inline QList<QLineSeries*> chart_lines(const QObject& root)
{
    QList<QLineSeries*> out;
    for (QAbstractSeries* series : chart_of(root)->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            out << line;
    return out;
}

// The stretches of line drawn, oldest first, each as its points; lines holding no point are
// not drawn and not listed.
inline QList<QList<QPointF>> chart_runs(const QObject& root)
{
    QList<QList<QPointF>> out;
    for (const QLineSeries* line : chart_lines(root))
        if (line->count() > 0)
            out << line->points();
    return out;
}

// Every point drawn, oldest first.
inline QList<QPointF> chart_points(const QObject& root)
{
    QList<QPointF> out;
    for (const QList<QPointF>& run : chart_runs(root))
        out << run;
    return out;
}
