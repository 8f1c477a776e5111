/*
 * Turns a record's snapshot and its drawn status into display texts and colours, touching no
 * widget.
 */
#include "results_table/row_view.h"

#include "shown_values.h"
#include "table_order/result_value.h"
#include "theme/colours.h"

RowView row_view_for(const TargetStats::Snapshot& snapshot, std::optional<bool> online)
{
    RowView row;
    for (const Column column : RESULT_COLUMNS)
        row.texts[col(column)] = value_text(result_value(column, snapshot, online));
    // Without a status both colours stay default-constructed QColors, which are invalid, so
    // isValid() can tell "none chosen" from black.
    if (online) {
        row.status_colour = *online ? colour::status_online : colour::status_offline;
        row.reason_colour = colour::status_reason;
    }
    return row;
}

QString target_cell_text(const TargetStats& target)
{
    QString label = target_name(target);
    if (target.ip)
        label += QStringLiteral(" (%1)").arg(QString::fromStdString(*target.ip));
    return label;
}
