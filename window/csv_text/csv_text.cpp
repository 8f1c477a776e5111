/*
 * Turns fields and clock times into the text of CSV files. Each field of a line passes through
 * csv_field, and both time formats start from local_time, so they show the same local clock.
 */
#include "csv_text/csv_text.h"

#include <QDateTime>

namespace {

QDateTime local_time(std::chrono::system_clock::time_point wall)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count());
}

} // namespace

QString csv_field(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer ones go on, or those would be doubled too: 5" pipe
    // becomes "5"" pipe".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void append_csv_line(QString& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += u',';
        out += csv_field(fields[i]);
    }
    out += QStringLiteral("\r\n");
}

QString iso_local(std::chrono::system_clock::time_point wall)
{
    return local_time(wall).toString(Qt::ISODate);
}

QString iso_local_with_offset(std::chrono::system_clock::time_point wall)
{
    // Written out, so that UTC too reads "+00:00" rather than "Z", as every other offset does.
    const QDateTime local = local_time(wall);
    const int offset_min = local.offsetFromUtc() / 60;
    // The sign is taken off first, since division and remainder would both carry it: -210 minutes
    // gives 210, then 3 and 30, written "-03:30".
    const int away = offset_min < 0 ? -offset_min : offset_min;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset_min < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(away / 60, 2, 10, QLatin1Char('0'))
               .arg(away % 60, 2, 10, QLatin1Char('0'));
}
