#pragma once

// The main window's parts, found as a user or a screen reader finds them: controls by their
// text or their label, views by their accessible name, and the objects behind the views
// (the workers' bridge, the drawing) by their kind. A part that is not there, or not
// alone, ends the program with its name: no test goes on driving nothing or the wrong one.

#include "activity_log/log_pane.h"
#include "header/header_pills.h"
#include "results_feed/results_drawing.h"
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "signals.h"
#include "support/widgets.h"
#include "target_stats.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

template <typename T> T* needed(T* found, const char* kind, const QString& name)
{
    if (found == nullptr)
        qFatal("no single %s \"%s\" in the window", kind, qPrintable(name));
    return found;
}

// The button that reads `text` ("Add target", "Start monitoring").
inline QPushButton* button(const QObject& w, const QString& text)
{
    return needed(find_named<QPushButton>(w, text), "button", text);
}

// The spin box labelled `label` ("Port:", "Interval(s):", "Timeout(s):").
inline QSpinBox* spin_box(const QObject& w, const QString& label)
{
    return needed(find_named<QSpinBox>(w, label), "spin box", label);
}

inline QLineEdit* host_field(const QObject& w)
{
    return needed(find_named<QLineEdit>(w, QStringLiteral("Host:")), "field", "Host:");
}

inline ResultsTable* results_table(const QObject& w)
{
    return needed(find_named<ResultsTable>(w, QStringLiteral("Results")), "table", "Results");
}

inline LogPane* activity_log(const QObject& w)
{
    return needed(find_named<LogPane>(w, QStringLiteral("Activity log")), "log", "Activity log");
}

// The header pill whose spoken name begins with `what` ("Monitoring state:", "Uptime:").
inline QLabel* pill(const QObject& w, const QString& what)
{
    return needed(find_named_from<QLabel>(w, what), "pill", what);
}

// The chart card's title, which names the target drawn.
inline QLabel* chart_title(const QObject& w)
{
    return needed(find_only<QLabel>(w,
                                    [](QLabel* label) {
                                        return label->text().startsWith(
                                            QStringLiteral("Latency chart"));
                                    }),
                  "label", "Latency chart…");
}

// Monitoring runs exactly while Stop can be pressed.
inline bool monitoring(const QObject& w)
{
    return button(w, QStringLiteral("Stop"))->isEnabled();
}

// Where workers send their results, and what draws them.
inline Signals* bridge(const QObject& w)
{
    return needed(find_only<Signals>(w), "object", "Signals");
}

inline ResultsDrawing* drawing(const QObject& w)
{
    return needed(find_only<ResultsDrawing>(w), "object", "ResultsDrawing");
}

inline HeaderPills* header_pills(const QObject& w)
{
    return needed(find_only<HeaderPills>(w), "object", "HeaderPills");
}

// The window's targets, which its parts follow.
inline Roster* roster(const QObject& w)
{
    return needed(find_only<Roster>(w), "object", "Roster");
}

// The targets' records, in list order: for filling them as probes would.
inline const TargetList& records(const QObject& w)
{
    return roster(w)->records();
}

// Adds `host`:`port` as a person does: types them into the host and port fields and presses
// Add target, which returns once the address is looked up and the target listed (or a box
// refused it).
inline void add_by_hand(const QObject& w, const QString& host, int port)
{
    host_field(w)->setText(host);
    spin_box(w, QStringLiteral("Port:"))->setValue(port);
    button(w, QStringLiteral("Add target"))->click();
}

// Draws `rows` from their records now, as a drawing of results sent for them would.
inline void draw_rows_now(const QObject& w, std::initializer_list<int> rows)
{
    Signals* sent_to = bridge(w);
    for (const int row : rows)
        Q_EMIT sent_to->updated(row);
    drawing(w)->draw_now();
}

// Draws every row from its record now.
inline void draw_all_rows_now(const QObject& w)
{
    Signals* sent_to = bridge(w);
    const int rows = static_cast<int>(records(w).size());
    for (int row = 0; row < rows; ++row)
        Q_EMIT sent_to->updated(row);
    drawing(w)->draw_now();
}
