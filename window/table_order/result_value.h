#pragma once

#include "table_order/row_order.h"
#include "table_order/table_columns.h"
#include "target_stats.h"

#include <QString>

#include <optional>

// What one result column holds for a target: a single value, from which both the cell's text
// and the row's sort key are made, so that what a column shows and what it sorts by cannot
// disagree.
struct ResultValue {
    enum class Kind { none, status, word, milliseconds, count, percent };
    Kind kind = Kind::none; // none: "—"
    double number = 0;      // the latency, count or percentage; Status: 1 when ONLINE
    QString word;           // Reason: the word, empty while ONLINE
};

// The value of `column` (any but Target) for a record's latest state. `online` is the status
// the target's results were last drawn with, none before its first result, when every result
// column holds nothing.
ResultValue result_value(Column column, const TargetStats::Snapshot& state,
                         std::optional<bool> online);

// As the cell shows it: latencies with two decimals, the success rate with one, a point as
// decimal separator whatever the locale, "—" for none.
QString value_text(const ResultValue& value);

// Where the value sorts: Status ascending puts OFFLINE first; a "—" goes last either way.
SortKey value_key(const ResultValue& value);
