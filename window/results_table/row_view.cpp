#include "results_table/row_view.h"

#include "shown_values.h"
#include "status/status_word.h"
#include "theme/colours.h"

RowView row_view_for(const TargetStats::Snapshot& s)
{
    const bool online = s.online();
    RowView row;
    const auto set = [&row](Column column, QString text) {
        row.texts[col(column)] = std::move(text);
    };
    set(Column::status, status_word(online));
    set(Column::reason, online ? QString() : QString::fromStdString(s.last_reason));
    set(Column::last_ms, fmt_ms(s.last_ms));
    set(Column::min, fmt_ms(s.min_avg_max.min));
    set(Column::avg, fmt_ms(s.min_avg_max.avg));
    set(Column::max, fmt_ms(s.min_avg_max.max));
    set(Column::ok, QString::number(s.ok));
    set(Column::fail, QString::number(s.fail));
    set(Column::success_pct, fmt_fixed(s.success_pct, 1));
    row.status_colour = online ? colour::status_online : colour::status_offline;
    row.reason_colour = colour::status_reason;
    return row;
}

QString target_cell_text(const TargetStats& target)
{
    QString label = target_name(target);
    if (target.ip)
        label += QStringLiteral(" (%1)").arg(QString::fromStdString(*target.ip));
    return label;
}
