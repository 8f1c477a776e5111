// Import and export of the target list as a text file: the rule that keeps the list still
// while monitoring runs, then the actions' own steps.
#include "main_window.h"

#include "results_table/results_table.h"
#include "target_list/target_file_actions.h"

#include <QMessageBox>
#include <QPushButton>

#include <functional>

void MainWindow::connect_file_actions()
{
    connect(btn_export_, &QPushButton::clicked, this, &MainWindow::export_targets);
    connect(btn_import_, &QPushButton::clicked, this, &MainWindow::import_targets);
}

void MainWindow::set_file_dialogs(FileDialogs* dialogs)
{
    file_actions_->set_file_dialogs(dialogs);
}

void MainWindow::export_targets()
{
    if (const std::optional<QString> line = file_actions_->export_list(listed_targets(targets)))
        append_log(*line);
}

void MainWindow::import_targets()
{
    if (worker) {
        QMessageBox::information(this, QStringLiteral("En ejecución"),
                                 QStringLiteral("Detené el monitoreo antes de importar."));
        return;
    }
    const std::optional<QString> line = file_actions_->import_into(
        listed_targets(targets), std::bind_front(&MainWindow::append_record, this));
    if (!line)
        return;
    append_log(*line);
    update_controls_state();
    if (table_->rowCount() > 0 && table_->currentRow() < 0)
        table_->selectRow(0);
}
