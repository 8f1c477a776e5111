// Import and export of the target list as a text file, and its export for Prometheus: the
// rule that keeps the list still while monitoring runs, then the actions' own steps.
#include "main_window.h"

#include "file_actions/target_file_actions.h"
#include "results_table/results_table.h"
#include "roster/roster.h"

#include <QAction>
#include <QPushButton>
#include <QSpinBox>

void MainWindow::connect_file_actions()
{
    connect(btn_export_, &QPushButton::clicked, this, &MainWindow::export_targets);
    connect(btn_import_, &QPushButton::clicked, this, &MainWindow::import_targets);
    QAction* prometheus = table_->addAction(QStringLiteral("Export for Prometheus\u2026"));
    connect(prometheus, &QAction::triggered, this, &MainWindow::export_for_prometheus);
}

void MainWindow::export_targets()
{
    if (const std::optional<QString> line = file_actions_->export_list(roster_->listed()))
        append_log(*line);
}

// Allowed while monitoring runs, as Export is: it only reads the list and the two settings.
void MainWindow::export_for_prometheus()
{
    if (const std::optional<QString> line = file_actions_->export_for_prometheus(
            roster_->listed(), in_interval_->value(), in_timeout_->value()))
        append_log(*line);
}

void MainWindow::import_targets()
{
    if (refused_while_monitoring(QStringLiteral("Detené el monitoreo antes de importar.")))
        return;
    // The targets join the list together, once their lookups are done.
    std::vector<Roster::Newcomer> newcomers;
    const std::optional<QString> line = file_actions_->import_into(
        roster_->listed(), [&newcomers](const HostPort& target, std::optional<std::string> ip) {
            newcomers.push_back({target, std::move(ip)});
        });
    roster_->append(newcomers);
    if (!line)
        return;
    append_log(*line);
    update_controls_state();
    select_first_if_none();
}
