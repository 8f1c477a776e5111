// Starting and stopping the monitor, and drawing each announced result into its row.
#include "main_window.h"

#include "colours.h"
#include "formatting.h"
#include "monitor_worker.h"
#include "signals.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace {

// Results are drawn a few times a second, in batches, rather than each on its own: a batch
// of rows and log lines costs one layout and one paint, and a line's own share is small.
constexpr std::chrono::milliseconds batch_period(50);

} // namespace

void MainWindow::connect_monitoring()
{
    // Queued even for a worker that happens to emit on the GUI thread: results are always
    // drawn after the handler that started the run has returned, in the order sent.
    connect(signals, &Signals::updated, this, &MainWindow::receive_update, Qt::QueuedConnection);
    connect(signals, &Signals::log, this, &MainWindow::receive_log, Qt::QueuedConnection);
    connect(btn_start, &QPushButton::clicked, this, &MainWindow::start_monitor);
    connect(btn_stop, &QPushButton::clicked, this, &MainWindow::stop_monitor);
}

void MainWindow::receive_log(const QString& line)
{
    results.push_back({-1, line});
    schedule_drain(batch_period);
}

void MainWindow::receive_update(int row)
{
    results.push_back({row, QString()});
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
        if (!results.empty())
            schedule_drain(std::chrono::milliseconds(0));
    });
}

void MainWindow::drain_results(std::chrono::steady_clock::duration budget)
{
    // Log lines are collected and drawn together at the end of the slice: one edit and one
    // layout of the pane for all of them.
    const auto start = std::chrono::steady_clock::now();
    QStringList lines;
    while (!results.empty()) {
        Result next = std::move(results.front());
        results.pop_front();
        if (next.line.isNull())
            on_row_updated(next.row);
        else
            lines.append(std::move(next.line));
        if (std::chrono::steady_clock::now() - start + lines.size() * log_line_cost >= budget)
            break;
    }
    draw_log_lines(lines);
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

void MainWindow::on_row_updated(int row)
{
    // Rows are addressed by position; a late update from a stopped worker may name a row
    // that no longer exists.
    if (row < 0 || row >= static_cast<int>(targets.size()))
        return;
    const TargetStats::Snapshot s = targets[static_cast<std::size_t>(row)]->snapshot();
    const bool online = s.last_reason == reason::ok;

    const auto cell = [&](int column) {
        QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            table->setItem(row, column, item);
        }
        return item;
    };
    QTableWidgetItem* status = cell(1);
    status->setText(online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    status->setForeground(online ? colour::status_online : colour::status_offline);
    QTableWidgetItem* why = cell(2);
    why->setText(online ? QString() : QString::fromStdString(s.last_reason));
    why->setForeground(colour::status_reason);
    cell(3)->setText(fmt_ms(s.last_ms));
    cell(4)->setText(fmt_ms(s.min_avg_max.min));
    cell(5)->setText(fmt_ms(s.min_avg_max.avg));
    cell(6)->setText(fmt_ms(s.min_avg_max.max));
    cell(7)->setText(QString::number(s.ok));
    cell(8)->setText(QString::number(s.fail));
    cell(9)->setText(fmt_fixed(s.success_pct, 1));

    if (row == table->currentRow())
        refresh_chart_from_selection();
}
