#pragma once

#include "status/status_history.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// One row of the results as shown, with its status history.
struct ResultRow {
    QStringList cells; // the ten columns, in table order, "—" where there is no value yet
    StatusHistory history;
};

// The results as a CSV file (RFC 4180, UTF-8, CRLF line ends): a header row, then one line per
// row with its ten columns as shown ("—" written as an empty field), then "status since" (the
// local date and time in ISO 8601, empty before the first result), "times down" and
// "time down (s)" in whole seconds up to `now`.
QByteArray results_csv(const std::vector<ResultRow>& rows, const Moment& now);
