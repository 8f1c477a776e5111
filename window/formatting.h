#pragma once

#include <QString>
#include <QTime>

#include "log_time.h"

#include <optional>

// Numbers on screen always use a point as decimal separator, whatever the user's locale:
// QString::number never consults the locale.
inline QString fmt_fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A latency in milliseconds with two decimals, or the em dash when there is none.
inline QString fmt_ms(std::optional<double> ms)
{
    return ms ? fmt_fixed(*ms, 2) : QStringLiteral("\u2014");
}

// "[HH:MM:SS] INFO  message", stamped with the local time of day.
inline QString info_line(const QString& message)
{
    return QStringLiteral("[%1] INFO  %2")
        .arg(local_time_of_day().toString(QStringLiteral("HH:mm:ss")), message);
}
