#pragma once

// How values are written wherever the program shows them: the window's cells, pills and chart,
// and the log's result lines.

#include <QString>

#include "host_port.h"
#include "target_stats.h"

#include <optional>

// The em dash that stands for a value that does not exist yet.
inline QString no_value()
{
    return QString::fromUtf8(NO_VALUE);
}

// Numbers on screen always use a point as decimal separator, whatever the user's locale:
// QString::number never consults the locale.
inline QString fmt_fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A latency in milliseconds with two decimals, or the em dash when there is none.
inline QString fmt_ms(std::optional<double> ms)
{
    return ms ? fmt_fixed(*ms, 2) : no_value();
}

// "host:port" of a target.
inline QString target_name(const TargetStats& target)
{
    return QString::fromStdString(target_name(target.host, target.port));
}
