#include "log_line.h"

#include "log_time.h"

namespace {

// The width a tag is padded to: the longest tag and two spaces.
constexpr qsizetype TAG_WIDTH = 6;

} // namespace

QString log_line(const QTime& time, const char* tag, const QString& message)
{
    return QStringLiteral("[%1] ").arg(log_stamp(time)) +
           QString::fromLatin1(tag).leftJustified(TAG_WIDTH) + message;
}
