#include "log_line.h"

#include "log_time.h"

#include <algorithm>

namespace {

// The width a tag is padded to: the longest tag and two spaces.
constexpr qsizetype TAG_WIDTH = 6;

} // namespace

QString log_line(const QTime& time, const char* tag, const QString& message)
{
    // Made in one piece: a worker writes one for every probe.
    const QLatin1String tag_text(tag);
    QString line;
    line.reserve(11 + std::max(TAG_WIDTH, tag_text.size()) + message.size());
    line += QLatin1Char('[');
    line += log_stamp(time);
    line += QLatin1String("] ");
    line += tag_text;
    line.resize(line.size() + std::max<qsizetype>(0, TAG_WIDTH - tag_text.size()),
                QLatin1Char(' '));
    line += message;
    return line;
}
