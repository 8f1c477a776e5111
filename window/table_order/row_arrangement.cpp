/*
 * Maintains which target each table row shows, under a sort column and a filter. shown_at_ maps
 * rows to list positions; arrange() rebuilds it and index_rows() derives the reverse map, row_of_,
 * from it. A new sorting or filter places every target afresh, while appended targets and drawn
 * results hand arrange() just the positions that may have moved, to be merged into the rest. The
 * roster must already hold the new targets and statuses when appended() or results_drawn() is
 * called, since sort keys and filter checks are read from it.
 */
#include "table_order/row_arrangement.h"

#include "roster/roster.h"
#include "table_order/merge_few.h"
#include "table_order/result_value.h"

#include <algorithm>

bool RowArrangement::appended(int first, int count)
{
    for (int position = first; position < first + count; ++position) {
        target_keys_.push_back(target_sort_key(roster_.record(position)));
        keys_.emplace_back();
        if (sorted_by_result())
            refresh_key(position);
        shown_at_.push_back(position);
        row_of_.push_back(-1);
    }
    if (!sort_column_ && !filtered()) {
        // In list order, unfiltered, every target is shown where it stands in the list.
        for (int position = first; position < first + count; ++position)
            row_of_[static_cast<std::size_t>(position)] = position;
        shown_ += count;
        return count > 0;
    }
    std::vector<int> newcomers(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        newcomers[static_cast<std::size_t>(i)] = first + i;
    arrange(&newcomers);
    return count > 0;
}

bool RowArrangement::removed(int position)
{
    const int row = row_of_.at(static_cast<std::size_t>(position));
    // A shown target's row is known from row_of_; a hidden one has -1 there and has to be searched
    // for.
    const auto at = row >= 0 ? shown_at_.begin() + row : std::ranges::find(shown_at_, position);
    shown_at_.erase(at);
    target_keys_.erase(target_keys_.begin() + position);
    keys_.erase(keys_.begin() + position);
    // Positions after the removed one slide down by one, as in the list: removing 2 from rows 3,
    // 2, 0 leaves 2, 0.
    for (int& shown : shown_at_)
        if (shown > position)
            --shown;
    if (row >= 0)
        --shown_;
    index_rows();
    return true;
}

bool RowArrangement::results_drawn(const std::vector<int>& positions)
{
    const bool keyed = sorted_by_result(); // the drawn targets' keys change
    std::vector<int> moved;                // targets whose place may have changed
    // Keys are refreshed for hidden targets too, and each one that changed must go to arrange(),
    // whose merge takes the unmoved targets as still sorted.
    for (const int position : positions)
        if ((keyed && refresh_key(position)) ||
            (down_only_ && passes_filter(position) != (row_of(position) >= 0)))
            moved.push_back(position);
    return !moved.empty() && arrange(&moved);
}

bool RowArrangement::sort_by(std::optional<Column> column, Qt::SortOrder order)
{
    if (column == Column::count)
        column.reset();
    sort_column_ = column;
    sort_order_ = order;
    // keys_ holds the values of one column at a time, so a new sort column needs all of them made
    // again before arranging.
    if (sorted_by_result())
        for (int position = 0; position < total(); ++position)
            refresh_key(position);
    return arrange();
}

bool RowArrangement::step_sort(Column column)
{
    if (sort_column_ != column)
        return sort_by(column, Qt::AscendingOrder);
    if (sort_order_ == Qt::AscendingOrder)
        return sort_by(column, Qt::DescendingOrder);
    return sort_by(std::nullopt);
}

bool RowArrangement::set_filter(const QString& text, bool down_only)
{
    const QString wanted = text.trimmed();
    if (wanted == filter_text_ && down_only == down_only_)
        return false;
    filter_text_ = wanted;
    down_only_ = down_only;
    return arrange();
}

bool RowArrangement::passes_filter(int position) const
{
    // A target without a result has no status, which also differs from false, so it is kept out
    // along with the ONLINE ones.
    if (down_only_ && roster_.status(position) != false)
        return false;
    return filter_text_.isEmpty() ||
           roster_.name(position).contains(filter_text_, Qt::CaseInsensitive);
}

// Needs a result column to be the sorted one, since sort_column_ is read without a check.
bool RowArrangement::refresh_key(int position)
{
    SortKey& kept = keys_[static_cast<std::size_t>(position)];
    SortKey key = value_key(
        result_value(*sort_column_, roster_.record(position).snapshot(), roster_.status(position)));
    const bool changed = key.missing != kept.missing || key.group != kept.group ||
                         key.number != kept.number || key.text != kept.text;
    kept = std::move(key);
    return changed;
}

void RowArrangement::index_rows()
{
    row_of_.assign(shown_at_.size(), -1);
    for (int r = 0; r < shown_; ++r)
        row_of_[static_cast<std::size_t>(shown_at_[static_cast<std::size_t>(r)])] = r;
}

bool RowArrangement::arrange(const std::vector<int>* moved)
{
    const bool by_target = sort_column_ == Column::target;
    const std::vector<SortKey>& keys = by_target ? target_keys_ : keys_;
    // Sorted by the column, equal values in list order; else in list order.
    const auto before = [&](int a, int b) {
        if (!sort_column_)
            return a < b;
        // Ties are settled by list position, so no two targets compare equal: merge_few() needs a
        // strict total order, and std::ranges::sort does not keep equal elements in order.
        return sorts_before(keys[static_cast<std::size_t>(a)], a, keys[static_cast<std::size_t>(b)],
                            b, sort_order_);
    };
    std::vector<int> order;
    std::vector<int> left_out;
    order.reserve(shown_at_.size());
    if (moved == nullptr) {
        for (int position = 0; position < total(); ++position)
            (passes_filter(position) ? order : left_out).push_back(position);
        std::ranges::sort(order, before);
    } else {
        // Only `moved` can have left its place: the others keep their order, and the moved ones,
        // sorted among themselves, are merged into it.
        std::vector<char> is_moved(shown_at_.size(), 0);
        std::vector<int> placed;
        for (const int position : *moved) {
            // A position named twice is placed once; otherwise its target would get two rows.
            if (is_moved[static_cast<std::size_t>(position)] != 0)
                continue;
            is_moved[static_cast<std::size_t>(position)] = 1;
            (passes_filter(position) ? placed : left_out).push_back(position);
        }
        std::ranges::sort(placed, before);
        // With rows 2, 0, 3 shown and 0 moved, kept becomes 2, 3 and placed holds 0 if it passes
        // the filter; the merge then puts it where its present key belongs.
        std::vector<int> kept;
        kept.reserve(static_cast<std::size_t>(shown_));
        for (std::size_t r = 0; r < shown_at_.size(); ++r) {
            const int position = shown_at_[r];
            if (is_moved[static_cast<std::size_t>(position)] == 0)
                (static_cast<int>(r) < shown_ ? kept : left_out).push_back(position);
        }
        merge_few(kept, placed, before, order);
    }
    const int was_shown = shown_;
    shown_ = static_cast<int>(order.size());
    // Which targets the hidden rows hold does not matter.
    const bool rows_changed =
        shown_ != was_shown || !std::equal(order.begin(), order.end(), shown_at_.begin());
    // Added after the comparison, which covers shown rows only. Hidden targets still need a row,
    // as total() is the size of shown_at_.
    order.insert(order.end(), left_out.begin(), left_out.end());
    shown_at_ = std::move(order);
    index_rows();
    return rows_changed;
}
