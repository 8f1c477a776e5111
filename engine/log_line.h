#pragma once

#include "probe_result.h"

#include <QString>
#include <QStringView>
#include <QTime>

#include <cstddef>
#include <string>

// The tags a log line carries after its time stamp; the log pane picks a line's pill by it.
namespace log_tag {
inline constexpr const char* ok = "OK";
inline constexpr const char* fail = "FAIL";
inline constexpr const char* info = "INFO";
} // namespace log_tag

// An activity-log line: "[HH:MM:SS] TAG   message", stamped with `time`, the tag padded so
// that the messages of every kind start in one column.
QString log_line(const QTime& time, const char* tag, const QString& message);

// A line the window writes: "[HH:MM:SS] INFO  message", stamped with the local time of day.
QString info_line(const QString& message);

// A probe's result line: "[HH:MM:SS] OK    {where}  {ms}ms" with two decimals, or
// "[HH:MM:SS] FAIL  {where}  {REASON}". `where` is the target's "host:port".
QString result_line(const QString& where, const ProbeResult& result, const QTime& time);
QString result_line(const std::string& host, int port, const ProbeResult& result,
                    const QTime& time);

// The plain line that stands for `count` lines the log did not show:
// "[HH:MM:SS] … {count} lines not shown". It carries no tag.
QString not_shown_note(const QTime& time, std::size_t count);

// The tag of a line the program wrote (the word right after its time stamp), or an empty view
// for a line without a time stamp. Only the tag counts: a file name or a host in the message
// may hold any of the tag words.
QStringView log_line_tag(const QString& line);
