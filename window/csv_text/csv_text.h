#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The program's CSV files follow RFC 4180: UTF-8, CRLF line ends, a header row.

// `field` as a CSV field: in double quotes, its own doubled, when it holds a comma, a quote or
// a line break.
QString csv_field(const QString& field);

// Appends `fields` to `out` as one CSV line, line end included.
void append_csv_line(QString& out, const QStringList& fields);

// `wall` as the local date and time in ISO 8601, to the second: "2026-12-15T14:03:09".
QString iso_local(std::chrono::system_clock::time_point wall);

// The same with the local time's offset from UTC, so that the file says the moment whatever
// the reader's time zone: "2026-12-15T14:03:09+01:00".
QString iso_local_with_offset(std::chrono::system_clock::time_point wall);
