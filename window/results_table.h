#pragma once

#include "drain_schedule.h"
#include "target_stats.h"

#include <QTableWidget>

#include <chrono>
#include <vector>

// The results table: one row per target, in list order, each drawn from its record (row_view)
// through ResultsDelegate. Rows that workers announce are drawn in batches a few times a
// second; a row announced again before it is drawn is drawn once, from its latest record.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `targets` is the window's list, row for row; it outlives the table.
    ResultsTable(const TargetList& targets, QWidget* parent);

    // Appends the row of a new target: its name, and dashes until its first result.
    void append_row(const TargetStats& target);
    // Redraws `row` from its record at once; a row past the end of the list is ignored.
    void draw_row(int row);
    // Redraws `row` with the next batch.
    void queue_row(int row);
    // Draws every row still waiting, now.
    void draw_pending();

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

Q_SIGNALS:
    void row_drawn(int row);
    // A drawn row's status went from ONLINE to OFFLINE or back; `message` says so in words.
    void status_changed(const QString& message);

private:
    // Draws waiting rows, in the order first announced, for about `budget`; says whether any are
    // left.
    bool drain(std::chrono::steady_clock::duration budget);

    const TargetList& targets_;
    std::vector<int> pending_;        // rows waiting to be drawn, each once, oldest first
    std::vector<bool> pending_flags_; // by row: waiting
    DrainSchedule schedule_;
};
