#pragma once

#include "table_order/table_columns.h"
#include "target_stats.h"

#include <QString>
#include <Qt>

#include <optional>

// Where a target's row stands when the table is sorted by a column. Rows without a value in
// the column ("—") go last in both directions; rows whose values are equal keep the list's
// order, so the order holds still from one drawing to the next.
struct SortKey {
    bool missing = true;
    int group = 0;     // Target: addresses before names; Status: OFFLINE before ONLINE
    double number = 0; // the value, or an address as a number
    QString text;      // Reason: the word; Target: a name, in lower case
    int port = 0;      // Target: the port, as a number
};

// The key of the Target column: the host (a dotted IPv4 address in numeric order, then names
// alphabetically), then the port as a number. It never changes, so it is made once.
SortKey target_sort_key(const TargetStats& target);

// Whether the row at list position `a_position` with key `a` comes before `b`'s, sorted in
// `order`.
bool sorts_before(const SortKey& a, int a_position, const SortKey& b, int b_position,
                  Qt::SortOrder order);
