#include "results_table/results_table.h"

#include "results_table/results_delegate.h"
#include "results_table/row_view.h"
#include "results_table/status_history.h"
#include "results_table/table_columns.h"
#include "shown_values.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

// A row's cells share it: what the row shows, read from the record when first needed after a
// drawing marked it, and the status history the drawings found.
struct ResultsTable::RowState {
    explicit RowState(const TargetStats& record) : target(record), name(target_name(record)) {}

    const RowView& view() const
    {
        if (stale) {
            shown = row_view_for(target.snapshot());
            stale = false;
        }
        return shown;
    }

    const TargetStats& target;
    const QString name; // "host:port", made once for the changes the row tells
    StatusHistory history;
    mutable bool stale = false;
    mutable RowView shown;
};

// A result cell: the text and colour of its column in its row's view, dashes before the
// first result.
class ResultsTable::ResultCell : public QTableWidgetItem {
public:
    ResultCell(std::shared_ptr<const RowState> row, Column column)
        : row_(std::move(row)), column_(column)
    {
    }

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row_->history.has_result() ? row_->view().text(column_) : no_value();
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            // Read when asked, so that the durations it tells are those of the moment.
            if (column_ == Column::status && row_->history.has_result())
                return status_history_text(row_->history, row_->view().text(Column::reason),
                                           Moment::now());
            break;
        case Qt::ForegroundRole:
            if (!row_->history.has_result())
                break;
            if (column_ == Column::status)
                return QBrush(row_->view().status_colour);
            if (column_ == Column::reason)
                return QBrush(row_->view().reason_colour);
            break;
        default:
            break;
        }
        return QTableWidgetItem::data(role);
    }

private:
    std::shared_ptr<const RowState> row_;
    Column column_;
};

ResultsTable::ResultsTable(const TargetList& targets, QWidget* parent)
    : QTableWidget(0, COLUMN_COUNT, parent), targets_(targets)
{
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
    // Rows leave with their cells, whoever removes them.
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (first >= 0 && last < static_cast<int>(rows_.size()))
                    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            });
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

void ResultsTable::append_row(const TargetStats& target)
{
    const QString label = target_cell_text(target);
    const int row = rowCount();
    insertRow(row);
    auto state = std::make_shared<RowState>(target);
    auto* name = new QTableWidgetItem(label);
    name->setToolTip(label); // the column is narrow; the tip shows the whole target
    setItem(row, col(Column::target), name);
    for (const Column column : RESULT_COLUMNS)
        setItem(row, col(column), new ResultCell(state, column));
    rows_.push_back(std::move(state));
}

ResultsTable::Drawn ResultsTable::draw_rows(const std::vector<int>& rows, std::optional<Moment> at)
{
    Drawn drawn;
    const int listed = std::min(static_cast<int>(rows_.size()), static_cast<int>(targets_.size()));
    // Only the rows in sight are repainted; the others are read when they come into sight.
    const int first_seen = std::max(0, rowAt(0));
    const int last_seen =
        rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    const int current = currentRow();
    int first_dirty = -1, last_dirty = -1;
    for (const int row : rows) {
        // Rows are addressed by position; a late update from a stopped worker may name a row
        // that no longer exists.
        if (row < 0 || row >= listed)
            continue;
        RowState& state = *rows_[static_cast<std::size_t>(row)];
        const bool had_result = state.history.has_result();
        // Most results repeat the status: they keep and tell nothing, and cost no lock.
        if (!had_result || state.history.online() != state.target.online()) {
            // The reason and the status read together, in case a later result came between.
            const std::string reason_word = state.target.last_reason();
            const bool online = is_online(reason_word);
            if (!had_result || state.history.online() != online) {
                // The clocks are read once a drawing, and only when it finds a change.
                if (!at)
                    at = Moment::now();
                const auto down_for = std::chrono::duration_cast<std::chrono::seconds>(
                    state.history.in_status(at->steady));
                state.history.take(online, *at);
                // A target's first result is kept, but told as no change.
                if (had_result)
                    drawn.changes.append({state.name, online,
                                          online ? QString() : QString::fromStdString(reason_word),
                                          online ? down_for : std::chrono::seconds{0}});
            }
        }
        state.stale = true;
        drawn.current_row = drawn.current_row || row == current;
        if (row >= first_seen && row <= last_seen) {
            first_dirty = first_dirty < 0 ? row : std::min(first_dirty, row);
            last_dirty = std::max(last_dirty, row);
        }
    }
    if (first_dirty >= 0) {
        const QRect top = visualRect(model()->index(first_dirty, 0));
        const QRect bottom = visualRect(model()->index(last_dirty, COLUMN_COUNT - 1));
        viewport()->update(top.united(bottom));
    }
    return drawn;
}

QStringList ResultsTable::row_texts(int row) const
{
    QStringList texts;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        const QTableWidgetItem* cell = item(row, column);
        texts << (cell != nullptr ? cell->text() : QString());
    }
    return texts;
}

const StatusHistory& ResultsTable::status_history(int row) const
{
    return rows_.at(static_cast<std::size_t>(row))->history;
}

std::vector<ResultRow> ResultsTable::result_rows() const
{
    std::vector<ResultRow> out;
    const int listed = std::min(static_cast<int>(rows_.size()), rowCount());
    out.reserve(static_cast<std::size_t>(listed));
    for (int row = 0; row < listed; ++row)
        out.push_back({row_texts(row), status_history(row)});
    return out;
}

void ResultsTable::hold_header_width()
{
    int widest = 0;
    for (int column = 0; column < columnCount(); ++column)
        widest = std::max(widest, horizontalHeader()->sectionSizeHint(column));
    setMinimumWidth(widest * columnCount() + 2 * frameWidth());
}
