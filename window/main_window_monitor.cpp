// Starting and stopping the monitor, and where the workers' results go.
#include "main_window.h"

#include "announcer.h"
#include "formatting.h"
#include "log_pane.h"
#include "monitor_worker.h"
#include "results_table.h"
#include "signals.h"
#include "status_notifier.h"

#include <QPushButton>
#include <QSpinBox>

void MainWindow::connect_monitoring()
{
    // Queued even for a worker that happens to emit on the GUI thread: results are always
    // drawn after the handler that started the run has returned, in the order sent.
    connect(signals_, &Signals::updated, table_, &ResultsTable::queue_row, Qt::QueuedConnection);
    connect(signals_, &Signals::log, log_, &LogPane::queue, Qt::QueuedConnection);
    connect(table_, &ResultsTable::row_drawn, this, [this](int row) {
        if (row == table_->currentRow())
            refresh_chart_from_selection();
    });
    connect(table_, &ResultsTable::status_changed, announcer_, &Announcer::announce);
    connect(table_, &ResultsTable::status_change, notifier_,
            [this](const StatusChange& change) { notifier_->take({change}); });
    connect(btn_start_, &QPushButton::clicked, this, &MainWindow::start_monitor);
    connect(btn_stop_, &QPushButton::clicked, this, &MainWindow::stop_monitor);
}

void MainWindow::start_monitor()
{
    if (targets.empty() || worker)
        return;
    const double interval_s = in_interval_->value();
    const double timeout_s = in_timeout_->value();
    worker = std::make_unique<MonitorWorker>(targets, signals_link_, interval_s, timeout_s);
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
    table_->draw_row(row); // and the chart follows, through row_drawn
}
