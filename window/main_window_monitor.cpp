// Starting and stopping the monitor, and drawing each announced result into its row.
#include "main_window.h"

#include "formatting.h"
#include "monitor_worker.h"
#include "row_view.h"
#include "signals.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <vector>

namespace {

// Results are drawn a few times a second, in batches, rather than each on its own: a batch
// of rows and log lines costs one layout and one paint, and a line's own share is small.
constexpr std::chrono::milliseconds batch_period(50);

} // namespace

void MainWindow::connect_monitoring()
{
    // Queued even for a worker that happens to emit on the GUI thread: results are always
    // drawn after the handler that started the run has returned, in the order sent.
    connect(signals, &Signals::updated, this, &MainWindow::queue_row_update, Qt::QueuedConnection);
    connect(signals, &Signals::log, this, &MainWindow::queue_log_line, Qt::QueuedConnection);
    connect(btn_start, &QPushButton::clicked, this, &MainWindow::start_monitor);
    connect(btn_stop, &QPushButton::clicked, this, &MainWindow::stop_monitor);
}

void MainWindow::queue_log_line(const QString& line)
{
    announcements.push_back({-1, line});
    schedule_drain(batch_period);
}

void MainWindow::queue_row_update(int row)
{
    announcements.push_back({row, QString()});
    schedule_drain(batch_period);
}

void MainWindow::schedule_drain(std::chrono::milliseconds delay)
{
    if (drain_scheduled)
        return;
    drain_scheduled = true;
    QTimer::singleShot(delay, this, [this] {
        drain_scheduled = false;
        // About half a frame of drawing at a time; timers, input and painting run in between.
        drain_results(std::chrono::milliseconds(8));
        if (!announcements.empty())
            schedule_drain(std::chrono::milliseconds(0));
    });
}

void MainWindow::drain_results(std::chrono::steady_clock::duration budget)
{
    // Log lines are drawn together at the end of the slice, in one edit and one layout of the
    // pane. A row announced several times in one slice is drawn once, at the end: it is drawn
    // from its record, which already holds the latest of those results.
    const auto start = std::chrono::steady_clock::now();
    QStringList lines;
    std::vector<int> rows;
    std::vector<bool> row_pending(targets.size());
    while (!announcements.empty()) {
        Announcement next = std::move(announcements.front());
        announcements.pop_front();
        if (!next.line.isNull()) {
            lines.append(std::move(next.line));
        } else if (next.row >= 0 && next.row < static_cast<int>(row_pending.size()) &&
                   !row_pending[static_cast<std::size_t>(next.row)]) {
            row_pending[static_cast<std::size_t>(next.row)] = true;
            rows.push_back(next.row);
        }
        if (std::chrono::steady_clock::now() - start + lines.size() * log_line_cost >= budget)
            break;
    }
    draw_log_lines(lines);
    for (const int row : rows)
        draw_row(row);
}

void MainWindow::start_monitor()
{
    if (targets.empty() || worker)
        return;
    const double interval_s = in_interval->value();
    const double timeout_s = in_timeout->value();
    worker = std::make_unique<MonitorWorker>(targets, signals_link, interval_s, timeout_s);
    worker->start();
    started_at = std::chrono::steady_clock::now();
    append_log(info_line(QStringLiteral("Monitoring started (%1 targets)").arg(targets.size())));
    update_controls_state();
}

void MainWindow::stop_monitor()
{
    if (!worker)
        return;
    // The thread is not waited for: a probe in flight still lands later as a log line and a
    // row update, through records and a link it shares.
    worker->stop();
    worker.reset();
    started_at.reset();
    append_log(info_line(QStringLiteral("Monitoring stopped")));
    update_controls_state();
}

void MainWindow::draw_row(int row)
{
    // Rows are addressed by position; a late update from a stopped worker may name a row
    // that no longer exists.
    if (row < 0 || row >= static_cast<int>(targets.size()))
        return;
    const RowView view = row_view(targets[static_cast<std::size_t>(row)]->snapshot());
    for (const Column column : result_columns) {
        QTableWidgetItem* item = table->item(row, col(column));
        if (item == nullptr) {
            item = new QTableWidgetItem;
            table->setItem(row, col(column), item);
        }
        item->setText(view.text(column));
        if (column == Column::status)
            item->setForeground(view.status_colour);
        else if (column == Column::reason)
            item->setForeground(view.reason_colour);
    }

    if (row == table->currentRow())
        refresh_chart_from_selection();
}
