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
    schedule_drain();
}

void MainWindow::receive_update(int row)
{
    results.push_back({row, QString()});
    schedule_drain();
}

void MainWindow::schedule_drain()
{
    if (drain_scheduled)
        return;
    drain_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        drain_scheduled = false;
        // About half a frame of drawing at a time; timers, input and painting run in between.
        drain_results(std::chrono::milliseconds(8));
        if (!results.empty())
            schedule_drain();
    });
}

void MainWindow::drain_results(std::chrono::steady_clock::duration budget)
{
    const auto start = std::chrono::steady_clock::now();
    while (!results.empty()) {
        Result next = std::move(results.front());
        results.pop_front();
        if (next.line.isNull())
            on_row_updated(next.row);
        else
            write_log_line(next.line);
        if (std::chrono::steady_clock::now() - start >= budget)
            break;
    }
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
