#pragma once

#include "table_order/table_columns.h"
#include "target_stats.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// What a target's row shows. Needs no window: the table copies it in.
struct RowView {
    // Indexed by column; the Target cell is left empty, as a result never changes it.
    std::array<QString, COLUMN_COUNT> texts;
    QColor status_colour;
    QColor reason_colour;

    const QString& text(Column column) const { return texts[col(column)]; }
};

// The row for a record's state and the status its results were last drawn with (none before
// its first result, when every result column shows "—"): Status, Reason, the latencies, the
// counts and the success rate.
RowView row_view_for(const TargetStats::Snapshot& snapshot, std::optional<bool> online);

// The Target cell: "host:port", and " (ip)" after it when an address was looked up.
QString target_cell_text(const TargetStats& target);
