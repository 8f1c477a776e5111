// Editing the target list by hand, and the rules that enable the buttons.
#include "main_window.h"

#include "find_bar/find_bar.h"
#include "host.h"
#include "log_line.h"
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "target_entry/lookup_progress.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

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
    const std::vector<HostPort> added = without_duplicates({typed}, roster_->listed());
    if (added.empty()) {
        QMessageBox::information(this, QStringLiteral("Duplicado"),
                                 QStringLiteral("Ese target ya existe."));
        return;
    }

    // Looked up as an import's targets are, off the GUI thread: a silent name server would
    // otherwise leave the window unpainted for the resolver's whole time-out.
    std::vector<Roster::Newcomer> newcomers;
    lookups_->append_looked_up(added, QStringLiteral("Add target"),
                               [&newcomers](const HostPort& target, std::optional<std::string> ip) {
                                   newcomers.push_back({target, std::move(ip)});
                               });
    if (newcomers.empty())
        return; // cancelled
    roster_->append(newcomers);
    append_log(info_line(QStringLiteral("Added %1").arg(roster_->name(roster_->size() - 1))));
    update_controls_state();
    select_first_if_none();
}

void MainWindow::select_first_if_none()
{
    if (table_->select_first_if_none())
        return;
    // Nothing shown to select: the filter hides every target, the one just added among them.
    find_bar_->clear_and_close();
    table_->select_first_if_none();
}

void MainWindow::remove_selected()
{
    const std::optional<int> selected = table_->selected_position();
    if (!selected)
        return;
    if (refused_while_monitoring(QStringLiteral("Detené el monitoreo antes de remover targets.")))
        return;

    // The table selects the next target, and the chart follows it.
    const QString removed = roster_->name(*selected);
    roster_->remove(*selected);
    append_log(info_line(QStringLiteral("Removed %1").arg(removed)));
    update_controls_state();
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
    const bool has_targets = !roster_->empty();
    const bool running = worker != nullptr;
    btn_start_->setEnabled(has_targets && !running);
    btn_stop_->setEnabled(running);
    btn_add_->setEnabled(!running);
    btn_remove_->setEnabled(has_targets && !running);
    btn_import_->setEnabled(!running);
    btn_export_->setEnabled(has_targets);
}
