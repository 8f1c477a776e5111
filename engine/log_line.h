#pragma once

#include <QString>
#include <QTime>

// The tags a log line carries after its time stamp; the log pane picks a line's pill by it.
namespace log_tag {
inline constexpr const char* ok = "OK";
inline constexpr const char* fail = "FAIL";
inline constexpr const char* info = "INFO";
} // namespace log_tag

// An activity-log line: "[HH:MM:SS] TAG   message", stamped with `time`, the tag padded so
// that the messages of every kind start in one column.
QString log_line(const QTime& time, const char* tag, const QString& message);
