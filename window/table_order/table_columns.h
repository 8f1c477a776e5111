#pragma once

#include <QStringList>

// The results table's columns, left to right.
enum class Column {
    target,
    status,
    reason,
    last_ms,
    min,
    avg,
    max,
    ok,
    fail,
    success_pct,
    count // not a column: how many there are; new columns go above it
};

inline constexpr int COLUMN_COUNT = static_cast<int>(Column::count);

constexpr int col(Column column)
{
    return static_cast<int>(column);
}

// Every column after Target: the ones a probe result fills in.
inline constexpr Column RESULT_COLUMNS[] = {Column::status, Column::reason, Column::last_ms,
                                            Column::min,    Column::avg,    Column::max,
                                            Column::ok,     Column::fail,   Column::success_pct};

// Header texts, in column order.
inline QStringList column_headers()
{
    return {QStringLiteral("Target"),   QStringLiteral("Status"), QStringLiteral("Reason"),
            QStringLiteral("Last(ms)"), QStringLiteral("Min"),    QStringLiteral("Avg"),
            QStringLiteral("Max"),      QStringLiteral("OK"),     QStringLiteral("FAIL"),
            QStringLiteral("Success%")};
}
