#pragma once

#include <QByteArray>

class ChangeList;

// Every kept change, newest first, as a CSV file: a header row, then per change the time in
// ISO 8601 with its UTC offset, the target, the old status (empty for a first result), the new
// status, the reason word (empty when ONLINE) and how long the old status lasted in whole
// seconds (empty for a first result).
QByteArray changes_csv(const ChangeList& list);
