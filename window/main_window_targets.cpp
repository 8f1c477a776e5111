// Editing the target list by hand, and the rules that enable the buttons.
#include "main_window.h"

#include "host.h"
#include "log_line.h"
#include "results_table/results_table.h"
#include "shown_values.h"
#include "target_entry/lookup_progress.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <functional>

void MainWindow::connect_target_editing()
{
    connect(btn_add_, &QPushButton::clicked, this, &MainWindow::add_target);
    connect(btn_remove_, &QPushButton::clicked, this, &MainWindow::remove_selected);

    // The keys every list editor has: Enter in the host or port field adds, Delete in the
    // table removes. They press the buttons, so that they follow the control rules: a
    // disabled button ignores them.
    connect(in_host_, &QLineEdit::returnPressed, btn_add_, &QPushButton::click);
    connect(in_port_, &PortField::entered, btn_add_, &QPushButton::click);
    auto* delete_key = new QShortcut(QKeySequence::Delete, table_);
    delete_key->setContext(Qt::WidgetShortcut);
    connect(delete_key, &QShortcut::activated, btn_remove_, &QPushButton::click);
}

void MainWindow::append_target(const std::string& host, int port)
{
    append_record({host, port}, resolve_ip(host));
}

void MainWindow::append_record(const HostPort& target, std::optional<std::string> ip)
{
    targets.push_back(std::make_shared<TargetStats>(target.host, target.port, std::move(ip)));
    table_->append_row(*targets.back(), status_.append());
}

void MainWindow::add_target()
{
    const std::string host = in_host_->text().trimmed().toStdString();
    if (!is_valid_host(host)) {
        QMessageBox::warning(this, QStringLiteral("Host inválido"),
                             QStringLiteral("Ingresá una IP completa (x.x.x.x) o un dominio con "
                                            "punto (ej: example.com)."));
        return;
    }
    // The port the field shows, never one it showed before: "0" or an emptied field is no
    // port, and the field keeps it for the user to mend.
    const std::optional<int> port = in_port_->typed_port();
    if (!port) {
        QMessageBox::warning(this, QStringLiteral("Puerto inválido"),
                             QStringLiteral("Ingresá un puerto entre 1 y 65535."));
        return;
    }
    const HostPort typed{host, *port};
    const std::vector<HostPort> added = without_duplicates({typed}, listed_targets(targets));
    if (added.empty()) {
        QMessageBox::information(this, QStringLiteral("Duplicado"),
                                 QStringLiteral("Ese target ya existe."));
        return;
    }

    // Looked up as an import's targets are, off the GUI thread: a silent name server would
    // otherwise leave the window unpainted for the resolver's whole time-out.
    if (lookups_->append_looked_up(added, QStringLiteral("Add target"),
                                   std::bind_front(&MainWindow::append_record, this)) == 0)
        return; // cancelled
    append_log(info_line(QStringLiteral("Added %1").arg(target_name(*targets.back()))));
    update_controls_state();
    if (!table_->selected_position() && table_->shown_count() > 0)
        table_->selectRow(0);
}

void MainWindow::remove_selected()
{
    const std::optional<int> selected = table_->selected_position();
    if (!selected || *selected >= static_cast<int>(targets.size()))
        return;
    if (refused_while_monitoring(QStringLiteral("Detené el monitoreo antes de remover targets.")))
        return;

    const int position = *selected;
    const auto removed = targets[static_cast<std::size_t>(position)];
    // The views let go of the record before the list does.
    table_->remove_row_of(position);
    status_.remove(position);
    targets.erase(targets.begin() + position);
    append_log(info_line(QStringLiteral("Removed %1").arg(target_name(*removed))));
    update_controls_state();
    refresh_chart_from_selection();
}

bool MainWindow::refused_while_monitoring(const QString& text)
{
    if (!worker)
        return false;
    QMessageBox::information(this, QStringLiteral("En ejecución"), text);
    return true;
}

void MainWindow::update_controls_state()
{
    const bool has_targets = !targets.empty();
    const bool running = worker != nullptr;
    btn_start_->setEnabled(has_targets && !running);
    btn_stop_->setEnabled(running);
    btn_add_->setEnabled(!running);
    btn_remove_->setEnabled(has_targets && !running);
    btn_import_->setEnabled(!running);
    btn_export_->setEnabled(has_targets);
}
