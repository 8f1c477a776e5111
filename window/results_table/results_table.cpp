#include "results_table/results_table.h"

#include "results_table/results_delegate.h"
#include "results_table/row_view.h"
#include "results_table/sort_header.h"
#include "roster/roster.h"
#include "shown_values.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

struct ResultsTable::ShownRow {
    QString label; // the Target cell, "host:port (ip)": a target's identity never changes
    mutable bool stale = true;
    mutable RowView view;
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
        // While a target joins or leaves, the model's row count catches up last.
        if (row_ >= table_->order_.total())
            return {};
        const int position = table_->order_.position_at(row_);
        const Roster& roster = table_->roster_;
        const bool has_result = roster.history(position).has_result();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column_ == Column::target)
                return table_->shown_[static_cast<std::size_t>(position)].label;
            return table_->shown_at(position).view.text(column_);
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            // The column is narrow; the tip shows the whole target.
            if (column_ == Column::target && role == Qt::ToolTipRole)
                return table_->shown_[static_cast<std::size_t>(position)].label;
            // Read when asked, so that the durations it tells are those of the moment.
            if (column_ == Column::status && has_result)
                return status_history_text(roster.history(position),
                                           table_->shown_at(position).view.text(Column::reason),
                                           Moment::now());
            break;
        case Qt::ForegroundRole:
            if (!has_result)
                break;
            if (column_ == Column::status)
                return QBrush(table_->shown_at(position).view.status_colour);
            if (column_ == Column::reason)
                return QBrush(table_->shown_at(position).view.reason_colour);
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

ResultsTable::ResultsTable(const Roster& roster, QWidget* parent)
    : QTableWidget(0, COLUMN_COUNT, parent), roster_(roster), order_(roster)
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
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsTable::follow_selection);
    connect(&roster, &Roster::appended, this, &ResultsTable::take_appended);
    connect(&roster, &Roster::removed, this, &ResultsTable::take_removed);
    connect(&roster, &Roster::results_drawn, this, &ResultsTable::take_drawn);
    take_appended(0, roster.size());
}

ResultsTable::~ResultsTable() = default;

const ResultsTable::ShownRow& ResultsTable::shown_at(int position) const
{
    const ShownRow& row = shown_[static_cast<std::size_t>(position)];
    if (row.stale) {
        row.view = row_view_for(roster_.record(position).snapshot(), roster_.status(position));
        row.stale = false;
    }
    return row;
}

template <typename Rearrange> void ResultsTable::rearranged(Rearrange rearrange)
{
    const std::optional<int> selected = selected_position();
    const bool in_sight = selected_in_sight();
    const int was_shown = order_.shown();
    if (rearrange()) {
        show_arrangement(was_shown, selected, in_sight);
        viewport()->update();
    }
}

void ResultsTable::take_appended(int first, int count)
{
    if (count <= 0)
        return;
    rearranged([&] {
        order_.appended(first, count);
        shown_.reserve(shown_.size() + static_cast<std::size_t>(count));
        for (int position = first; position < first + count; ++position)
            shown_.push_back({target_cell_text(roster_.record(position)), true, {}});
        const int old_rows = rowCount();
        setRowCount(old_rows + count);
        for (int row = old_rows; row < rowCount(); ++row)
            for (int column = 0; column < COLUMN_COUNT; ++column)
                setItem(row, column, new Cell(this, row, static_cast<Column>(column)));
        return true; // the rows are new
    });
}

void ResultsTable::take_removed(int position)
{
    const std::optional<int> selected = selected_position();
    const int selected_row = selected ? currentRow() : -1;
    const bool in_sight = selected_in_sight();
    const int was_shown = order_.shown();
    order_.removed(position);
    shown_.erase(shown_.begin() + position);
    if (hidden_selected_ == position)
        hidden_selected_.reset();
    else if (hidden_selected_ > position)
        --*hidden_selected_;
    // The model's last row goes; the places above it close up over the target's place.
    removeRow(rowCount() - 1);
    if (selected == position) {
        // The next target shown takes its place, else the one before it.
        show_arrangement(was_shown, std::nullopt, false);
        select_row(std::min(selected_row, order_.shown() - 1));
    } else {
        const auto kept = selected && *selected > position ? *selected - 1 : selected;
        show_arrangement(was_shown, kept, in_sight);
    }
    viewport()->update();
}

void ResultsTable::take_drawn(const std::vector<int>& positions)
{
    const std::optional<int> selected = selected_position();
    bool selected_drawn = false;
    for (const int position : positions) {
        shown_[static_cast<std::size_t>(position)].stale = true;
        selected_drawn = selected_drawn || position == selected;
    }

    // Only the rows in sight are repainted, and of those only the ones that now show another
    // target or were drawn: sorted, one or two rows enter or leave at most drawings, and only
    // the rows between them shift. The others are read when they come into sight.
    const int shown = order_.shown();
    const int first_seen = std::max(0, rowAt(0));
    const int last_seen =
        rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    const int last_used = std::min(last_seen, shown - 1);
    std::vector<int> seen;
    for (int row = first_seen; row <= last_used; ++row)
        seen.push_back(order_.position_at(row));
    const int scrolled = verticalScrollBar()->value();
    const bool in_sight = selected_in_sight();
    if (order_.results_drawn(positions)) {
        show_arrangement(shown, selected, in_sight);
        if (order_.shown() != shown || verticalScrollBar()->value() != scrolled) {
            viewport()->update();
            seen.clear();
        }
    }
    int first_dirty = -1, last_dirty = -1;
    for (int row = first_seen; row < first_seen + static_cast<int>(seen.size()); ++row) {
        const int position = order_.position_at(row);
        if (position != seen[static_cast<std::size_t>(row - first_seen)] ||
            shown_[static_cast<std::size_t>(position)].stale) {
            first_dirty = first_dirty < 0 ? row : first_dirty;
            last_dirty = row;
        }
    }
    if (first_dirty >= 0) {
        const QRect top = visualRect(model()->index(first_dirty, 0));
        const QRect bottom = visualRect(model()->index(last_dirty, COLUMN_COUNT - 1));
        viewport()->update(top.united(bottom));
    }
    if (selected_drawn)
        Q_EMIT selected_target_drawn();
}

void ResultsTable::show_arrangement(int was_shown, std::optional<int> selected, bool in_sight)
{
    const int shown = order_.shown();
    // Rows past the targets shown are hidden; only those whose state changes are touched, and
    // the rows new to the model. With the row header's updates off, each row's hiding costs
    // the same whatever the count: otherwise the header works out every row's position again
    // for each.
    verticalHeader()->setUpdatesEnabled(false);
    for (int row = std::min(was_shown, shown); row < std::max(was_shown, shown); ++row)
        setRowHidden(row, row >= shown);
    for (int row = std::max({was_shown, shown, std::min(placed_rows_, rowCount())});
         row < rowCount(); ++row)
        setRowHidden(row, true);
    verticalHeader()->setUpdatesEnabled(true);
    placed_rows_ = rowCount();

    // The selected target stays selected where it now stands, and in sight if it was; a
    // target the filter hides is not left selected, but is selected again once shown.
    if (selected) {
        const int row = order_.row_of(*selected);
        if (row < 0) {
            hidden_selected_ = selected;
            select_row(-1);
        } else if (row != currentRow()) {
            select_row(row);
            if (in_sight)
                scrollTo(model()->index(row, 0));
        }
    } else if (hidden_selected_ && order_.row_of(*hidden_selected_) >= 0) {
        const int row = order_.row_of(*hidden_selected_);
        select_row(row);
        scrollTo(model()->index(row, 0));
    }
    follow_selection();
    Q_EMIT arrangement_changed();
}

bool ResultsTable::selected_in_sight() const
{
    return currentRow() >= 0 &&
           viewport()->rect().intersects(visualRect(model()->index(currentRow(), 0)));
}

void ResultsTable::select_row(int row)
{
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex at = model()->index(row, std::max(0, currentColumn()));
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
}

void ResultsTable::follow_selection()
{
    const std::optional<int> selected = selected_position();
    if (selected)
        hidden_selected_.reset();
    const void* record = selected ? &roster_.record(*selected) : nullptr;
    if (record == selected_record_)
        return;
    selected_record_ = record;
    Q_EMIT selected_target_changed();
}

void ResultsTable::sort_by(std::optional<Column> column, Qt::SortOrder order)
{
    rearranged([&] { return order_.sort_by(column, order); });
    const std::optional<Column> sorted = order_.sort_column();
    // The arrow shows only while sorted, so that the headers keep their width otherwise.
    horizontalHeader()->setSortIndicatorShown(sorted.has_value());
    horizontalHeader()->setSortIndicator(sorted ? col(*sorted) : -1, order_.sort_order());
    describe_order();
}

void ResultsTable::step_sort(Column column)
{
    const std::optional<Column> sorted = order_.sort_column();
    if (sorted != column)
        sort_by(column, Qt::AscendingOrder);
    else if (order_.sort_order() == Qt::AscendingOrder)
        sort_by(column, Qt::DescendingOrder);
    else
        sort_by(std::nullopt);
}

void ResultsTable::set_filter(const QString& text, bool down_only)
{
    rearranged([&] { return order_.set_filter(text, down_only); });
    // What the filter found is read from its start, unless the selected target is kept.
    if (!selected_position())
        scrollToTop();
}

std::optional<int> ResultsTable::selected_position() const
{
    const int row = currentRow();
    if (row < 0 || row >= order_.shown() || !selectionModel()->isRowSelected(row, QModelIndex()))
        return std::nullopt;
    return order_.position_at(row);
}

bool ResultsTable::select_position(int position)
{
    if (position < 0 || position >= order_.total() || order_.row_of(position) < 0)
        return false;
    select_row(order_.row_of(position));
    scrollTo(model()->index(order_.row_of(position), 0));
    return true;
}

bool ResultsTable::select_first_if_none()
{
    if (selected_position())
        return true;
    if (order_.shown() == 0)
        return false;
    select_row(0);
    return true;
}

QStringList ResultsTable::row_texts(int position) const
{
    // As the row shows it, whether or not the filter lets it be shown now.
    QStringList texts{shown_[static_cast<std::size_t>(position)].label};
    const RowView& view = shown_at(position).view;
    for (const Column column : RESULT_COLUMNS)
        texts << view.text(column);
    return texts;
}

std::vector<ResultRow> ResultsTable::result_rows() const
{
    std::vector<ResultRow> out;
    out.reserve(static_cast<std::size_t>(order_.total()));
    for (int position = 0; position < order_.total(); ++position)
        out.push_back({row_texts(position), roster_.history(position)});
    return out;
}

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

void ResultsTable::describe_order()
{
    const std::optional<Column> sorted = order_.sort_column();
    const QString order =
        sorted ? QStringLiteral("Sorted by %1, %2")
                     .arg(column_headers().at(col(*sorted)),
                          order_.sort_order() == Qt::AscendingOrder ? QStringLiteral("ascending")
                                                                    : QStringLiteral("descending"))
               : QStringLiteral("In list order");
    setAccessibleDescription(order);
    horizontalHeader()->setAccessibleDescription(order);
}

void ResultsTable::hold_header_width()
{
    int widest = 0;
    for (int column = 0; column < columnCount(); ++column)
        widest = std::max(widest, horizontalHeader()->sectionSizeHint(column));
    setMinimumWidth(widest * columnCount() + 2 * frameWidth());
}
