// Finding targets among many: sorting by a column, the find bar with "Down only", and the
// keys and clicks that reach them.
#include "main_window.h"

#include "find_bar/find_bar.h"
#include "header/header_pills.h"
#include "results_table/results_table.h"
#include "roster/roster.h"

#include <QAction>
#include <QHeaderView>
#include <QShortcut>

void MainWindow::connect_finding()
{
    // The column headers come before the rows, as they stand above them.
    QWidget::setTabOrder(table_->horizontalHeader(), table_);
    // By keyboard, a column is chosen with the arrow keys and sorted from the table's menu.
    auto* sort = new QAction(QStringLiteral("Sort by this column"), table_);
    connect(sort, &QAction::triggered, this, [this] {
        if (table_->currentColumn() >= 0)
            table_->step_sort(static_cast<Column>(table_->currentColumn()));
    });
    table_->addAction(sort);

    auto* find = new QAction(QStringLiteral("Find\u2026"), table_);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] { find_bar_->open(); });
    table_->addAction(find);

    connect(find_bar_, &FindBar::filter_changed, table_, &ResultsTable::set_filter);
    connect(find_bar_, &FindBar::closed, table_,
            [this] { table_->setFocus(Qt::OtherFocusReason); });
    // The count is right whenever the bar opens: it follows every change, shown or not.
    const auto count = [this] { find_bar_->show_count(table_->shown_count(), roster_->size()); };
    connect(table_, &ResultsTable::arrangement_changed, this, count);
    count();
    // The count of targets online leads to the ones that are not.
    connect(pills_, &HeaderPills::state_clicked, this, [this] { find_bar_->open(true); });
}
