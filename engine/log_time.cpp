/*
 * Supplies the time of day for log stamps and its text form. Calls within one second share a
 * cached conversion, guarded by a mutex.
 */
#include "log_time.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>

QTime local_time_of_day()
{
    static std::mutex mutex;
    static std::int64_t cached_second = std::numeric_limits<std::int64_t>::min();
    static QTime cached;
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    const std::lock_guard lock(mutex);
    // The first call cannot match the minimum value; testing for inequality also follows a clock
    // that is set back.
    if (second != cached_second) {
        cached = QDateTime::fromSecsSinceEpoch(second).time();
        cached_second = second;
    }
    return cached;
}

QString log_stamp(const QTime& time)
{
    // Written digit by digit: every result line carries one, and QTime::toString consults the
    // locale and the calendar for each.
    QString stamp(8, QLatin1Char(':'));
    QChar* out = stamp.data();
    for (const int part : {time.hour(), time.minute(), time.second()}) {
        out[0] = QLatin1Char(static_cast<char>('0' + part / 10));
        out[1] = QLatin1Char(static_cast<char>('0' + part % 10));
        // Steps over two digits and the colon already in place.
        out += 3;
    }
    return stamp;
}
