#pragma once

#include "drain_schedule.h"
#include "status_change.h"
#include "target_stats.h"

#include <QTableWidget>

#include <vector>

// The results table: one row per target, in list order, each drawn from its record (row_view)
// through ResultsDelegate. A row that workers announce is only marked; marked rows are drawn
// together a few times a second, each once, from its latest record, however often it was
// announced meanwhile.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `targets` is the window's list, row for row; it outlives the table.
    ResultsTable(const TargetList& targets, QWidget* parent);

    // Appends the row of a new target: its name, and dashes until its first result.
    void append_row(const TargetStats& target);
    // Redraws `row` from its record at once; a row past the end of the list is ignored.
    void draw_row(int row);
    // Marks `row` to be redrawn with the next drawing. Cheap: workers' announcements land here
    // one by one.
    void queue_row(int row);
    // Draws every marked row, now.
    void draw_pending();

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

Q_SIGNALS:
    void row_drawn(int row);
    // A drawn row's status went from ONLINE to OFFLINE or back; `message` says so in words.
    void status_changed(const QString& message);
    // The same change as a value, for telling it outside the window.
    void status_change(const StatusChange& change);

private:
    const TargetList& targets_;
    std::vector<int> pending_;        // marked rows, each once, in the order first marked
    std::vector<bool> pending_flags_; // by row: marked
    DrainSchedule schedule_;
};
