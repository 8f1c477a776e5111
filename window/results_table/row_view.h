#pragma once

#include "results_table/table_columns.h"
#include "target_stats.h"

#include <QColor>
#include <QString>

#include <array>

// What a target's row shows once it has a result. Needs no window: the table copies it in.
struct RowView {
    // Indexed by column; the Target cell is left empty, as a result never changes it.
    std::array<QString, COLUMN_COUNT> texts;
    QColor status_colour;
    QColor reason_colour;

    const QString& text(Column column) const { return texts[col(column)]; }
};

// The row for a record's state: Status, Reason, the latencies, the counts and the success
// rate, with a point as decimal separator whatever the locale.
RowView row_view_for(const TargetStats::Snapshot& snapshot);

// The Target cell: "host:port", and " (ip)" after it when an address was looked up.
QString target_cell_text(const TargetStats& target);
