#pragma once

#include "table_order/row_order.h"
#include "table_order/table_columns.h"

#include <QString>
#include <Qt>

#include <optional>
#include <vector>

class Roster;

// Which target each row of the results table shows: the roster's targets sorted by a column
// (or in list order), of those only the ones the filter lets through, from the top row down;
// the rows below them hold the rest, hidden. It follows the roster, told of each change by
// whoever owns it, and moves a target only when its value in the sorted column or its pass
// through the filter changed.
class RowArrangement {
public:
    // `roster` outlives the arrangement.
    explicit RowArrangement(const Roster& roster) : roster_(roster) {}

    // The roster's changes. Each returns whether the rows now show other targets, or another
    // number of them, than before.
    bool appended(int first, int count);
    bool removed(int position);
    bool results_drawn(const std::vector<int>& positions);

    // By `column` in `order`, or the list's own order when none.
    bool sort_by(std::optional<Column> column, Qt::SortOrder order = Qt::AscendingOrder);
    // What a click on `column`'s header does: ascending, then descending, then the list's order.
    bool step_sort(Column column);
    // Only the targets whose "host:port" holds `text` (any case, trimmed), and of those only the
    // OFFLINE ones when `down_only`.
    bool set_filter(const QString& text, bool down_only);

    std::optional<Column> sort_column() const { return sort_column_; }
    Qt::SortOrder sort_order() const { return sort_order_; }

    int total() const { return static_cast<int>(shown_at_.size()); }
    // Rows in use, from the top.
    int shown() const { return shown_; }
    // The list position of the target on `row` (any row below total()).
    int position_at(int row) const { return shown_at_[static_cast<std::size_t>(row)]; }
    // The row of the target at `position`, or -1 when the filter hides it.
    int row_of(int position) const { return row_of_[static_cast<std::size_t>(position)]; }

private:
    bool filtered() const { return down_only_ || !filter_text_.isEmpty(); }
    // Sorted by a column whose values results change (any but Target).
    bool sorted_by_result() const { return sort_column_ && *sort_column_ != Column::target; }
    bool passes_filter(int position) const;
    // Refreshes the sort key of the target at `position`; true when it changed.
    bool refresh_key(int position);
    // Places every target the filter lets through, in order. With `moved`, only those targets
    // can have changed place since the last arrangement.
    bool arrange(const std::vector<int>* moved = nullptr);
    void index_rows();

    const Roster& roster_;
    std::vector<int> shown_at_; // list position on each row; the hidden ones after shown_
    std::vector<int> row_of_;   // row of each list position, -1 when hidden
    int shown_ = 0;
    // By list position: the Target column's key, made once, and each target's key in the
    // column sorted by when that is another, side by side so that the comparisons of a
    // drawing read them without a detour.
    std::vector<SortKey> target_keys_;
    std::vector<SortKey> keys_;

    std::optional<Column> sort_column_;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
    QString filter_text_;
    bool down_only_ = false;
};
