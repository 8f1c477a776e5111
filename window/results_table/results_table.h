#pragma once

#include "results_table/results_csv.h"
#include "status/status_history.h"
#include "target_stats.h"

#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <vector>

// The results table: one row per target, in list order, each shown from its record
// (row_view_for) through ResultsDelegate. A drawing only marks the rows whose records changed;
// a marked row reads its record again when it is next shown or read (painted, or read by a
// screen reader), once however many results came in between. So rows out of sight cost
// nothing but the mark, and a visible row is repainted once per drawing.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `targets` is the window's list, row for row; it outlives the table.
    ResultsTable(const TargetList& targets, QWidget* parent);
    ~ResultsTable() override;

    // Appends the row of a new target: its name, and dashes until its first result. The row
    // tells `history`, which outlives it.
    void append_row(const TargetStats& target, const StatusHistory& history);

    // Marks `rows` (each once) as changed, to be read again from their records when next
    // shown, and repaints those in sight; rows past the end of the list are ignored. Returns
    // whether the current row was among them.
    bool mark_rows(const std::vector<int>& rows);

    // The records the rows show, in list order.
    const TargetList& records() const { return targets_; }
    // The ten cells of `row` as they are shown, in table order.
    QStringList row_texts(int row) const;
    // Every row as shown, with its history, in table order: what the results export writes.
    std::vector<ResultRow> result_rows() const;

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

private:
    // What a row shows and the status its last drawing found, shared by its cells.
    struct RowState;
    class ResultCell;

    const TargetList& targets_;
    std::vector<std::shared_ptr<RowState>> rows_; // row for row
};
