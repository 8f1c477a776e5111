#include "results_table.h"

#include "formatting.h"
#include "results_delegate.h"
#include "row_view.h"
#include "table_columns.h"

#include <QHeaderView>

#include <algorithm>

ResultsTable::ResultsTable(const TargetList& targets, QWidget* parent)
    : QTableWidget(0, column_count, parent), targets_(targets),
      schedule_(this, [this] { draw_pending(); })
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
}

void ResultsTable::append_row(const TargetStats& target)
{
    const QString label = target_label(target);
    const int row = rowCount();
    insertRow(row);
    auto* name = new QTableWidgetItem(label);
    name->setToolTip(label); // the column is narrow; the tip shows the whole target
    setItem(row, col(Column::target), name);
    for (const Column column : result_columns)
        setItem(row, col(column), new QTableWidgetItem(no_value()));
}

void ResultsTable::draw_row(int row)
{
    // Rows are addressed by position; a late update from a stopped worker may name a row
    // that no longer exists.
    if (row < 0 || row >= static_cast<int>(targets_.size()))
        return;
    const TargetStats& target = *targets_[static_cast<std::size_t>(row)];
    const RowView view = row_view(target.snapshot());
    const QTableWidgetItem* status = item(row, col(Column::status));
    const QString was = status != nullptr ? status->text() : QString();
    for (const Column column : result_columns) {
        QTableWidgetItem* cell = item(row, col(column));
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            setItem(row, col(column), cell);
        }
        cell->setText(view.text(column));
        if (column == Column::status)
            cell->setForeground(view.status_colour);
        else if (column == Column::reason)
            cell->setForeground(view.reason_colour);
    }
    // A target's first result is no change, and a repeated one is not told again: the row's
    // own status cell remembers what was last shown, and moves with the row.
    if (was != view.text(Column::status) && !was.isEmpty() && was != no_value()) {
        Q_EMIT status_changed(status_announcement(target_name(target), view));
        const bool online = view.text(Column::status) == QLatin1String("ONLINE");
        Q_EMIT status_change({target_name(target), online, view.text(Column::reason)});
    }
    Q_EMIT row_drawn(row);
}

void ResultsTable::queue_row(int row)
{
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(row);
    if (index >= pending_flags_.size())
        pending_flags_.resize(std::max(index + 1, targets_.size()));
    if (pending_flags_[index])
        return;
    pending_flags_[index] = true;
    pending_.push_back(row);
    schedule_.request();
}

void ResultsTable::draw_pending()
{
    // At most one drawing per row: the list is as long as the table at worst.
    for (const int row : pending_) {
        pending_flags_[static_cast<std::size_t>(row)] = false;
        draw_row(row);
    }
    pending_.clear();
}

void ResultsTable::hold_header_width()
{
    int widest = 0;
    for (int column = 0; column < columnCount(); ++column)
        widest = std::max(widest, horizontalHeader()->sectionSizeHint(column));
    setMinimumWidth(widest * columnCount() + 2 * frameWidth());
}
