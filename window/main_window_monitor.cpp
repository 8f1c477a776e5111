// Starting and stopping the monitor, and where the workers' results go.
#include "main_window.h"

#include "activity_log/log_pane.h"
#include "log_line.h"
#include "monitor_worker.h"
#include "notices/announcer.h"
#include "notices/status_notifier.h"
#include "results_feed/results_drawing.h"
#include "roster/roster.h"
#include "signals.h"

#include <QPushButton>
#include <QSpinBox>

void MainWindow::connect_monitoring()
{
    // Results are drawn by the drawing, a period after they arrive, always after the handler
    // that started the run has returned and in the order sent; the roster's followers show
    // them, and the changes of status it finds are told here.
    connect(drawing_, &ResultsDrawing::status_changed, announcer_, &Announcer::announce_changes);
    connect(drawing_, &ResultsDrawing::status_changed, notifier_, &StatusNotifier::gather);
    connect(btn_start_, &QPushButton::clicked, this, &MainWindow::start_monitor);
    connect(btn_stop_, &QPushButton::clicked, this, &MainWindow::stop_monitor);
}

void MainWindow::start_monitor()
{
    if (roster_->empty() || worker)
        return;
    const double interval_s = in_interval_->value();
    const double timeout_s = in_timeout_->value();
    // Written before the worker starts: its first results, sent at once from its own thread,
    // come after the line that says it started.
    append_log(info_line(QStringLiteral("Monitoring started (%1 targets)").arg(roster_->size())));
    worker =
        std::make_unique<MonitorWorker>(roster_->records(), signals_link_, interval_s, timeout_s);
    worker->start();
    started_at = std::chrono::steady_clock::now();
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
