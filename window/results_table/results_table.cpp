#include "results_table/results_table.h"

#include "results_table/merge_few.h"
#include "results_table/results_delegate.h"
#include "results_table/row_order.h"
#include "results_table/row_view.h"
#include "results_table/sort_header.h"
#include "shown_values.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

struct ResultsTable::RowState {
    RowState(const TargetStats& record, const StatusHistory& status, int at)
        : target(record), history(status), label(target_cell_text(record)),
          name(target_name(record)), target_key(target_sort_key(record)), position(at)
    {
    }

    const RowView& view() const
    {
        if (stale) {
            shown = row_view_for(target.snapshot());
            stale = false;
        }
        return shown;
    }

    const TargetStats& target;
    const StatusHistory& history;
    const QString label; // the Target cell: "host:port (ip)"
    const QString name;  // "host:port", what the filter reads
    const SortKey target_key;
    int position;
    mutable bool stale = false;
    mutable RowView shown;
};

// A cell of one row of the table: the text and colour of its column for whichever target the
// row shows now, dashes before that target's first result.
class ResultsTable::Cell : public QTableWidgetItem {
public:
    Cell(const ResultsTable* table, int row, Column column)
        : table_(table), row_(row), column_(column)
    {
    }

    QVariant data(int role) const override
    {
        const RowState& state = table_->shown_on(row_);
        const bool has_result = state.history.has_result();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column_ == Column::target)
                return state.label;
            return has_result ? state.view().text(column_) : no_value();
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            // The column is narrow; the tip shows the whole target.
            if (column_ == Column::target && role == Qt::ToolTipRole)
                return state.label;
            // Read when asked, so that the durations it tells are those of the moment.
            if (column_ == Column::status && has_result)
                return status_history_text(state.history, state.view().text(Column::reason),
                                           Moment::now());
            break;
        case Qt::ForegroundRole:
            if (!has_result)
                break;
            if (column_ == Column::status)
                return QBrush(state.view().status_colour);
            if (column_ == Column::reason)
                return QBrush(state.view().reason_colour);
            break;
        default:
            break;
        }
        return QTableWidgetItem::data(role);
    }

private:
    const ResultsTable* table_;
    const int row_; // rows never move: the table adds and drops them at its end only
    const Column column_;
};

ResultsTable::ResultsTable(const TargetList& targets, QWidget* parent)
    : QTableWidget(0, COLUMN_COUNT, parent), targets_(targets)
{
    setHorizontalHeader(new SortHeader(this));
    setHorizontalHeaderLabels(column_headers());
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Arrow keys move within the table; Tab and Shift+Tab move on to the other controls.
    setTabKeyNavigation(false);
    // One line per target, shortened where it must be so that targets stay told apart.
    setWordWrap(false);
    setItemDelegate(new ResultsDelegate(this));
    // A click on a header sorts by its column; the table orders its rows itself.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { step_sort(static_cast<Column>(section)); });
    describe_order();
}

ResultsTable::~ResultsTable() = default;

void ResultsTable::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 is the menu key's other name. Windows makes a menu of it by itself, but the
    // toolkit elsewhere knows only the menu key. Taken here, the key is accepted, so a system
    // that would make its own menu of it is not handed it.
    if (event->keyCombination() == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)) {
        open_menu_by_keyboard();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void ResultsTable::open_menu_by_keyboard()
{
    // At the current cell when it is in view, else at the top of the rows.
    const QRect cell = visualRect(currentIndex());
    const QPoint in_view = viewport()->rect().contains(cell.center()) ? cell.center() : QPoint();
    const QPoint at = viewport()->mapTo(this, in_view);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &menu);
}

const ResultsTable::RowState& ResultsTable::shown_on(int row) const
{
    return *states_[static_cast<std::size_t>(shown_at_[static_cast<std::size_t>(row)])];
}

void ResultsTable::append_row(const TargetStats& target, const StatusHistory& history)
{
    const int position = static_cast<int>(states_.size());
    auto state = std::make_unique<RowState>(target, history, position);
    states_.push_back(std::move(state));
    keys_.emplace_back();
    if (sorted_by_result())
        refresh_key(position);
    const int row = rowCount();
    shown_at_.push_back(position);
    row_of_.push_back(row);
    insertRow(row);
    for (int column = 0; column < COLUMN_COUNT; ++column)
        setItem(row, column, new Cell(this, row, static_cast<Column>(column)));
    if (!sort_column_ && !filtered()) {
        ++shown_;
        return;
    }
    // Its place is found once a whole import has been appended, not once per target.
    setRowHidden(row, true);
    row_of_.back() = -1;
    if (!arrange_pending_) {
        arrange_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            arrange_pending_ = false;
            if (arrange())
                viewport()->update();
        });
    }
}

void ResultsTable::remove_row_of(int position)
{
    if (position < 0 || position >= static_cast<int>(states_.size()))
        return;
    const int row = row_of_[static_cast<std::size_t>(position)];
    // The model's last row goes; the places above it close up over the target's place.
    removeRow(rowCount() - 1);
    const auto at = row >= 0 ? shown_at_.begin() + row : std::ranges::find(shown_at_, position);
    shown_at_.erase(at);
    states_.erase(states_.begin() + position);
    keys_.erase(keys_.begin() + position);
    for (int& shown : shown_at_)
        if (shown > position)
            --shown;
    for (std::size_t p = static_cast<std::size_t>(position); p < states_.size(); ++p)
        states_[p]->position = static_cast<int>(p);
    if (row >= 0) {
        --shown_;
        if (shown_ < rowCount())
            setRowHidden(shown_, true); // the first of the hidden ones moved up into it
    }
    index_rows();
    viewport()->update();
    Q_EMIT arrangement_changed();
}

bool ResultsTable::refresh_key(int position)
{
    const RowState& state = *states_[static_cast<std::size_t>(position)];
    SortKey& kept = keys_[static_cast<std::size_t>(position)];
    SortKey key =
        result_sort_key(*sort_column_, state.target.snapshot(), state.history.has_result());
    const bool changed = key.missing != kept.missing || key.group != kept.group ||
                         key.number != kept.number || key.text != kept.text;
    kept = std::move(key);
    return changed;
}

bool ResultsTable::passes_filter(const RowState& state) const
{
    if (down_only_ && (!state.history.has_result() || state.history.online()))
        return false;
    return filter_text_.isEmpty() || state.name.contains(filter_text_, Qt::CaseInsensitive);
}

bool ResultsTable::sorted_by_result() const
{
    return sort_column_ && *sort_column_ != Column::target;
}

void ResultsTable::index_rows()
{
    row_of_.assign(states_.size(), -1);
    for (int r = 0; r < shown_; ++r)
        row_of_[static_cast<std::size_t>(shown_at_[static_cast<std::size_t>(r)])] = r;
}

bool ResultsTable::filtered() const
{
    return down_only_ || !filter_text_.isEmpty();
}

bool ResultsTable::mark_rows(const std::vector<int>& positions)
{
    const std::optional<int> selected = selected_position();
    const bool keyed = sorted_by_result(); // the marked rows' keys change
    bool selected_marked = false;
    std::vector<int> moved; // targets whose place may have changed
    const int listed =
        std::min(static_cast<int>(states_.size()), static_cast<int>(targets_.size()));
    for (const int position : positions) {
        // A late update from a stopped worker may name a target no longer listed.
        if (position < 0 || position >= listed)
            continue;
        RowState& state = *states_[static_cast<std::size_t>(position)];
        state.stale = true;
        const int row = row_of_[static_cast<std::size_t>(position)];
        if ((keyed && refresh_key(position)) || (down_only_ && passes_filter(state) != (row >= 0)))
            moved.push_back(position);
        selected_marked = selected_marked || position == selected;
    }

    // Only the rows in sight are repainted, and of those only the ones that now show another
    // target or were marked: sorted, one or two rows enter or leave at most drawings, and only
    // the rows between them shift. The others are read when they come into sight.
    const int first_seen = std::max(0, rowAt(0));
    const int last_seen =
        rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    const int last_used = std::min(last_seen, shown_ - 1);
    const std::vector<int> seen(shown_at_.begin() + std::min(first_seen, last_used + 1),
                                shown_at_.begin() + (last_used + 1));
    const int was_shown = shown_;
    const int scrolled = verticalScrollBar()->value();
    if (!moved.empty() && arrange(&moved) &&
        (shown_ != was_shown || verticalScrollBar()->value() != scrolled)) {
        viewport()->update();
        return selected_marked;
    }
    int first_dirty = -1, last_dirty = -1;
    for (int row = first_seen; row <= last_used; ++row) {
        const int position = shown_at_[static_cast<std::size_t>(row)];
        if (position != seen[static_cast<std::size_t>(row - first_seen)] ||
            states_[static_cast<std::size_t>(position)]->stale) {
            first_dirty = first_dirty < 0 ? row : first_dirty;
            last_dirty = row;
        }
    }
    if (first_dirty >= 0) {
        const QRect top = visualRect(model()->index(first_dirty, 0));
        const QRect bottom = visualRect(model()->index(last_dirty, COLUMN_COUNT - 1));
        viewport()->update(top.united(bottom));
    }
    return selected_marked;
}

bool ResultsTable::arrange(const std::vector<int>* moved)
{
    const std::optional<int> selected = selected_position();
    const QRect sight = viewport()->rect();
    const bool selected_in_sight =
        selected && sight.intersects(visualRect(model()->index(currentRow(), 0)));

    const bool by_target = sort_column_ == Column::target;
    // Sorted by the column, equal values in list order; else in list order.
    const auto before = [&](int a, int b) {
        if (!sort_column_)
            return a < b;
        const auto ka = static_cast<std::size_t>(a);
        const auto kb = static_cast<std::size_t>(b);
        return sorts_before(by_target ? states_[ka]->target_key : keys_[ka], a,
                            by_target ? states_[kb]->target_key : keys_[kb], b, sort_order_);
    };
    std::vector<int> order;
    std::vector<int> left_out;
    order.reserve(states_.size());
    if (moved == nullptr) {
        for (const auto& state : states_)
            (passes_filter(*state) ? order : left_out).push_back(state->position);
        std::ranges::sort(order, before);
    } else {
        // Only `moved` can have left its place: the others keep their order, and the moved ones,
        // sorted among themselves, are merged into it.
        std::vector<char> is_moved(states_.size(), 0);
        std::vector<int> placed;
        for (const int position : *moved) {
            if (is_moved[static_cast<std::size_t>(position)] != 0)
                continue;
            is_moved[static_cast<std::size_t>(position)] = 1;
            (passes_filter(*states_[static_cast<std::size_t>(position)]) ? placed : left_out)
                .push_back(position);
        }
        std::ranges::sort(placed, before);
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
    order.insert(order.end(), left_out.begin(), left_out.end());
    shown_at_ = std::move(order);
    index_rows();

    // Rows past the targets shown are hidden (an appended row is hidden until placed); only
    // those whose state changes are touched.
    // With the row header's updates off, each row's hiding costs the same whatever the count:
    // otherwise the header works out every row's position again for each.
    verticalHeader()->setUpdatesEnabled(false);
    for (int r = std::min(was_shown, shown_); r < std::max(was_shown, shown_); ++r)
        setRowHidden(r, r >= shown_);
    verticalHeader()->setUpdatesEnabled(true);

    // The selected target stays selected where it now stands, and in sight if it was.
    if (selected) {
        const int row = row_of_[static_cast<std::size_t>(*selected)];
        if (row < 0) {
            selectionModel()->clear();
        } else if (row != currentRow()) {
            const QModelIndex at = model()->index(row, std::max(0, currentColumn()));
            selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
            if (selected_in_sight)
                scrollTo(at);
        }
    }
    if (rows_changed)
        Q_EMIT arrangement_changed();
    return rows_changed;
}

void ResultsTable::sort_by(std::optional<Column> column, Qt::SortOrder order)
{
    if (column == Column::count)
        column.reset();
    sort_column_ = column;
    sort_order_ = order;
    if (sorted_by_result())
        for (int position = 0; position < static_cast<int>(states_.size()); ++position)
            refresh_key(position);
    // The arrow shows only while sorted, so that the headers keep their width otherwise.
    horizontalHeader()->setSortIndicatorShown(sort_column_.has_value());
    horizontalHeader()->setSortIndicator(sort_column_ ? col(*sort_column_) : -1, sort_order_);
    describe_order();
    if (arrange())
        viewport()->update();
    Q_EMIT arrangement_changed();
}

void ResultsTable::step_sort(Column column)
{
    if (sort_column_ != column)
        sort_by(column, Qt::AscendingOrder);
    else if (sort_order_ == Qt::AscendingOrder)
        sort_by(column, Qt::DescendingOrder);
    else
        sort_by(std::nullopt);
}

void ResultsTable::set_filter(const QString& text, bool down_only)
{
    const QString wanted = text.trimmed();
    if (wanted == filter_text_ && down_only == down_only_)
        return;
    filter_text_ = wanted;
    down_only_ = down_only;
    if (arrange())
        viewport()->update();
    // What the filter found is read from its start, unless the selected target is kept.
    if (!selected_position())
        scrollToTop();
}

void ResultsTable::describe_order()
{
    const QString order =
        sort_column_ ? QStringLiteral("Sorted by %1, %2")
                           .arg(column_headers().at(col(*sort_column_)),
                                sort_order_ == Qt::AscendingOrder ? QStringLiteral("ascending")
                                                                  : QStringLiteral("descending"))
                     : QStringLiteral("In list order");
    setAccessibleDescription(order);
    horizontalHeader()->setAccessibleDescription(order);
}

std::optional<int> ResultsTable::selected_position() const
{
    const int row = currentRow();
    if (row < 0 || row >= shown_ || !selectionModel()->isRowSelected(row, QModelIndex()))
        return std::nullopt;
    return shown_at_[static_cast<std::size_t>(row)];
}

bool ResultsTable::select_position(int position)
{
    if (position < 0 || position >= static_cast<int>(row_of_.size()))
        return false;
    const int row = row_of_[static_cast<std::size_t>(position)];
    if (row < 0)
        return false;
    const QModelIndex at = model()->index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
    scrollTo(at);
    return true;
}

QStringList ResultsTable::row_texts(int position) const
{
    // As the row shows it, whether or not the filter lets it be shown now.
    const RowState& state = *states_.at(static_cast<std::size_t>(position));
    QStringList texts{state.label};
    for (const Column column : RESULT_COLUMNS)
        texts << (state.history.has_result() ? state.view().text(column) : no_value());
    return texts;
}

std::vector<ResultRow> ResultsTable::result_rows() const
{
    std::vector<ResultRow> out;
    const int listed = std::min(static_cast<int>(states_.size()), rowCount());
    out.reserve(static_cast<std::size_t>(listed));
    for (int position = 0; position < listed; ++position)
        out.push_back({row_texts(position), states_[static_cast<std::size_t>(position)]->history});
    return out;
}

void ResultsTable::hold_header_width()
{
    int widest = 0;
    for (int column = 0; column < columnCount(); ++column)
        widest = std::max(widest, horizontalHeader()->sectionSizeHint(column));
    setMinimumWidth(widest * columnCount() + 2 * frameWidth());
}
