#pragma once

#include "results_table/results_csv.h"
#include "results_table/row_order.h"
#include "results_table/table_columns.h"
#include "status/status_history.h"
#include "target_stats.h"

#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <vector>

// The results table: one row per target, each shown from its record (row_view_for) through
// ResultsDelegate. A drawing only marks the targets whose records changed; a marked row reads
// its record again when it is next shown or read (painted, or read by a screen reader), once
// however many results came in between. So rows out of sight cost nothing but the mark, and a
// visible row is repainted once per drawing.
//
// Rows can stand in another order than the list: sorted by a column, or with only the targets
// a filter lets through. The table's rows are places that show whichever target stands there
// now; a target is always named by its position in the list (as the worker names it), and the
// table alone knows which row shows it. Moving rows moves no cell: it only changes which target
// each place shows, at most once per drawing.
class ResultsTable : public QTableWidget {
    Q_OBJECT
public:
    // `targets` is the window's list; it outlives the table, and the table is told of every
    // change of its membership.
    ResultsTable(const TargetList& targets, QWidget* parent);
    ~ResultsTable() override;

    // Adds the row of the target last appended to the list: its name, and dashes until its
    // first result. The row tells `history`, which outlives it.
    void append_row(const TargetStats& target, const StatusHistory& history);
    // Drops the row of the target at list position `position`, before the list drops it.
    void remove_row_of(int position);

    // Marks the targets at `positions` (each once) as changed, to be read again from their
    // records when next shown, moves rows whose place in the order changed, and repaints
    // those in sight; positions past the end of the list are ignored. Returns whether the
    // selected target was among them.
    bool mark_rows(const std::vector<int>& positions);

    // The order: by `column` in `order`, or the list's own when none.
    void sort_by(std::optional<Column> column, Qt::SortOrder order = Qt::AscendingOrder);
    // What a click on `column`'s header does: ascending, then descending, then the list's order.
    void step_sort(Column column);

    // Shows only the targets whose "host:port" holds `text` (any case), and of those only the
    // OFFLINE ones when `down_only`.
    void set_filter(const QString& text, bool down_only);
    int shown_count() const { return shown_; }

    // The list position of the target on the selected row, or none.
    std::optional<int> selected_position() const;
    // Selects the target at `position` and brings its row into view. False when the filter
    // hides it.
    bool select_position(int position);

    // The records the rows show, in list order.
    const TargetList& records() const { return targets_; }
    // The ten cells of the target at list position `position` as they are shown.
    QStringList row_texts(int position) const;
    // Every target as shown, with its history, in list order: what the results export writes.
    std::vector<ResultRow> result_rows() const;

    // Keeps the table wide enough for every column's header, as all columns share its width
    // equally. Call once the table is polished.
    void hold_header_width();

Q_SIGNALS:
    // The order or the filter changed, or the number of targets shown did.
    void arrangement_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the table's menu at the current cell, as the menu key does.
    void open_menu_by_keyboard();

    // What a target's row shows and the status its last drawing found, shared by its cells.
    struct RowState;
    class Cell;

    const RowState& shown_on(int row) const;
    bool passes_filter(const RowState& state) const;
    bool filtered() const;
    // Sorted by a column whose values results change (any but Target).
    bool sorted_by_result() const;
    // Each shown target's row, from the rows' targets.
    void index_rows();
    // Refreshes the sort key of the target at `position` from its record; true when it changed.
    bool refresh_key(int position);
    // Places every target the filter lets through, in order, and hides the rows left over;
    // the selected target stays selected. With `moved`, only those targets can have changed
    // place since the last arrangement. Returns whether any row shows another target.
    bool arrange(const std::vector<int>* moved = nullptr);
    void describe_order();

    const TargetList& targets_;
    std::vector<std::unique_ptr<RowState>> states_; // by list position
    std::vector<int> shown_at_;                     // list position shown on each row
    std::vector<int> row_of_;                       // row of each list position, -1 when hidden
    int shown_ = 0;                                 // rows in use; the rest are hidden
    // By list position, each target's key in the column sorted by when it is not Target: side
    // by side, so that the many comparisons of a drawing read them without a detour.
    std::vector<SortKey> keys_;

    std::optional<Column> sort_column_;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
    QString filter_text_;
    bool down_only_ = false;
    bool arrange_pending_ = false; // appended rows wait to be placed
};
