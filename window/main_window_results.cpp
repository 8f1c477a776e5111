// What the results table offers beside its rows: Copy and the results export in its context
// menu, and the target a clicked notification names, brought into view.
#include "main_window.h"

#include "file_actions/target_file_actions.h"
#include "find_bar/find_bar.h"
#include "notices/status_notifier.h"
#include "results_table/results_csv.h"
#include "results_table/results_table.h"
#include "roster/roster.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

void MainWindow::connect_results_actions()
{
    // A shortcut among the table's actions works while the table has the focus.
    auto* copy = new QAction(QStringLiteral("Copy"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &MainWindow::copy_selected_row);
    table_->addAction(copy);
    // Allowed while monitoring runs: it only reads what the table shows.
    auto* export_csv = new QAction(QStringLiteral("Export results as CSV\u2026"), table_);
    connect(export_csv, &QAction::triggered, this, &MainWindow::export_results);
    table_->addAction(export_csv);

    connect(notifier_, &StatusNotifier::opened, this, &MainWindow::show_target);
}

void MainWindow::copy_selected_row()
{
    if (const std::optional<int> selected = table_->selected_position())
        QGuiApplication::clipboard()->setText(table_->row_texts(*selected).join(u'\t'));
}

void MainWindow::export_results()
{
    const CsvExport kind{QStringLiteral("Export results"), QStringLiteral("results.csv"),
                         QStringLiteral("results")};
    if (const std::optional<QString> line = file_actions_->export_csv(
            kind, [this] { return results_csv(table_->result_rows(), Moment::now()); }))
        append_log(*line);
}

void MainWindow::show_target(const QString& target)
{
    const std::optional<int> position = roster_->position_of(target);
    if (!position)
        return;
    // A filter that hides it gives way: the person asked for this target.
    if (!table_->select_position(*position)) {
        find_bar_->clear_and_close();
        table_->select_position(*position);
    }
}
