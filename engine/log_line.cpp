/*
 * Builds the activity log's lines and reads the tag back out of one. Each line begins with
 * put_stamp, and log_line_tag finds the tag by that stamp's fixed width, so the stamp's layout and
 * STAMP_WIDTH must change together.
 */
#include "log_line.h"

#include "host_port.h"
#include "log_time.h"
#include "shown_values.h"

#include <algorithm>

namespace {

// The width a tag is padded to: the longest tag and two spaces.
constexpr qsizetype TAG_WIDTH = 6;
// "[HH:MM:SS] " before the tag.
constexpr QLatin1String STAMP_END("] ");
constexpr qsizetype STAMP_WIDTH = 1 + 8 + STAMP_END.size();

// "[HH:MM:SS] " at the start of `line`.
void put_stamp(QString& line, const QTime& time)
{
    line += QLatin1Char('[');
    line += log_stamp(time);
    line += STAMP_END;
}

} // namespace

QString log_line(const QTime& time, const char* tag, const QString& message)
{
    // Made in one piece: a worker writes one for every probe.
    const QLatin1String tag_text(tag);
    QString line;
    line.reserve(STAMP_WIDTH + std::max(TAG_WIDTH, tag_text.size()) + message.size());
    put_stamp(line, time);
    line += tag_text;
    // OK gets four spaces and INFO two; the max keeps a tag longer than TAG_WIDTH from being cut
    // by resize.
    line.resize(line.size() + std::max<qsizetype>(0, TAG_WIDTH - tag_text.size()),
                QLatin1Char(' '));
    line += message;
    return line;
}

QString info_line(const QString& message)
{
    return log_line(local_time_of_day(), log_tag::info, message);
}

QString result_line(const QString& where, const ProbeResult& result, const QTime& time)
{
    // A result marked ok but lacking a time takes the FAIL form below.
    if (result.ok && result.ms)
        return log_line(time, log_tag::ok,
                        QStringLiteral("%1  %2ms").arg(where, fmt_ms(result.ms)));
    return log_line(time, log_tag::fail,
                    QStringLiteral("%1  %2").arg(where, QString::fromStdString(result.reason)));
}

QString result_line(const std::string& host, int port, const ProbeResult& result, const QTime& time)
{
    return result_line(QString::fromStdString(target_name(host, port)), result, time);
}

QString not_shown_note(const QTime& time, std::size_t count)
{
    QString line;
    put_stamp(line, time);
    line += QStringLiteral("\u2026 %1 lines not shown").arg(count);
    return line;
}

QStringView log_line_tag(const QString& line)
{
    // mid gives a shorter view when the line ends early, so a truncated stamp fails the
    // comparison.
    if (!line.startsWith(QLatin1Char('[')) ||
        QStringView(line).mid(STAMP_WIDTH - STAMP_END.size(), STAMP_END.size()) != STAMP_END)
        return {};
    const qsizetype space = line.indexOf(QLatin1Char(' '), STAMP_WIDTH);
    // The view points into line, which must outlive it. For a line from not_shown_note it holds
    // the ellipsis, which equals none of the tags.
    return QStringView(line).mid(STAMP_WIDTH, space < 0 ? qsizetype{-1} : space - STAMP_WIDTH);
}
