/*
 * Builds the whole table as one string, header first, and encodes it to UTF-8 only at the end.
 */
#include "results_table/results_csv.h"

#include "csv_text/csv_text.h"
#include "shown_values.h"
#include "table_order/table_columns.h"

#include <chrono>

QByteArray results_csv(const std::vector<ResultRow>& rows, const Moment& now)
{
    QString out;
    append_csv_line(out, column_headers()
                             << QStringLiteral("status since") << QStringLiteral("times down")
                             << QStringLiteral("time down (s)"));
    const QString dash = no_value();
    for (const ResultRow& row : rows) {
        QStringList fields;
        // Only a cell that is the dash and nothing else is emptied.
        for (const QString& cell : row.cells)
            fields << (cell == dash ? QString() : cell);
        const StatusHistory& history = row.history;
        // Without a result an empty field is still added, so the later values stay under their
        // headers.
        fields << (history.has_result() ? iso_local(history.since().wall) : QString());
        fields << QString::number(history.times_down());
        // The cast cuts off fractions: 59.9 seconds down is written as 59.
        fields << QString::number(
            std::chrono::duration_cast<std::chrono::seconds>(history.time_down(now.steady))
                .count());
        append_csv_line(out, fields);
    }
    return out.toUtf8();
}
