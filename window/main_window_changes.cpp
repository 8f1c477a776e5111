// The "Status changes" window: every change the drawings find is kept in the list from the
// start, and the window, made when first asked for, shows it beside this one.
#include "main_window.h"

#include "change_log/change_list.h"
#include "change_log/changes_csv.h"
#include "changes_window/status_changes_window.h"
#include "file_actions/target_file_actions.h"
#include "results_feed/results_drawing.h"
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "theme/theme.h"

#include <QAction>

#include <algorithm>

void MainWindow::connect_status_changes()
{
    changes_ = new ChangeList(Moment::now(), {}, this);
    connect(drawing_, &ResultsDrawing::status_changed, changes_, &ChangeList::add);
    connect(roster_, &Roster::removed, changes_,
            [this](int, const QString& name) { changes_->target_removed(name); });
    connect(roster_, &Roster::appended, changes_, [this](int first, int count) {
        for (int position = first; position < first + count; ++position)
            changes_->target_listed(roster_->name(position));
    });

    auto* open = new QAction(QStringLiteral("Status changes\u2026"), table_);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &MainWindow::open_status_changes);
    table_->addAction(open);
}

void MainWindow::open_status_changes()
{
    if (!changes_window_) {
        changes_window_ = new StatusChangesWindow(
            *changes_, [this] { return roster_->offline_count(); }, this);
        changes_window_->setStyleSheet(DARK_QSS_ADDITIONS);
        connect(changes_window_, &StatusChangesWindow::target_chosen, this,
                [this](const QString& target) {
                    show_target(target);
                    raise();
                    activateWindow();
                    table_->setFocus(Qt::OtherFocusReason);
                });
        connect(changes_window_, &StatusChangesWindow::export_requested, this,
                &MainWindow::export_changes);
        // "Down now" moves with every drawing and with the list's membership.
        connect(drawing_, &ResultsDrawing::drawn, changes_window_,
                &StatusChangesWindow::refresh_summary);
        connect(roster_, &Roster::removed, changes_window_, &StatusChangesWindow::refresh_summary);
        connect(roster_, &Roster::appended, changes_window_, &StatusChangesWindow::refresh_summary);
        // Over the chart's side of this window, leaving the table in sight for the way back.
        const QRect main = frameGeometry();
        changes_window_->move(
            std::max(main.left(), main.right() - changes_window_->frameGeometry().width() - 24),
            main.top() + 96);
    }
    changes_window_->open();
}

void MainWindow::export_changes()
{
    const CsvExport kind{QStringLiteral("Export status changes"),
                         QStringLiteral("status-changes.csv"), QStringLiteral("status changes")};
    if (const std::optional<QString> line =
            file_actions_->export_csv(kind, [this] { return changes_csv(*changes_); }))
        append_log(*line);
}
