// Import and export of the target list as a text file.
#include "main_window.h"

#include "address_lookups.h"
#include "file_dialogs.h"
#include "formatting.h"
#include "input_block.h"
#include "results_table.h"
#include "target_file.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>

#include <string_view>
#include <vector>

// Carries each looked-up address from the lookup thread to the GUI thread: the address, or a
// null text when there is none.
class LookupAnswers : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(int index, const QString& ip);
};

namespace {

const QString FILE_FILTER = QStringLiteral("Text files (*.txt)");

std::vector<HostPort> host_ports(const TargetList& targets)
{
    std::vector<HostPort> list;
    list.reserve(targets.size());
    for (const auto& target : targets)
        list.push_back({target->host, target->port});
    return list;
}

// Writes all of `bytes`. A write cut short (the disk filled up, a size limit was reached) is
// tried again for the rest, so that a failure ends on the call that reports the system's
// reason.
bool write_all(QFileDevice& file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Says which file could not be written or read, and the system's reason.
void warn_export_failed(QWidget* parent, const QString& path, const QString& reason)
{
    QMessageBox::warning(parent, QStringLiteral("No se pudo exportar"),
                         QStringLiteral("No se pudo guardar %1: %2. Si el archivo ya existía, "
                                        "quedó como estaba.")
                             .arg(QDir::toNativeSeparators(path), reason));
}

void warn_import_failed(QWidget* parent, const QString& path, const QString& reason)
{
    QMessageBox::warning(
        parent, QStringLiteral("No se pudo importar"),
        QStringLiteral("No se pudo leer %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void MainWindow::connect_file_actions()
{
    connect(btn_export_, &QPushButton::clicked, this, &MainWindow::export_targets);
    connect(btn_import_, &QPushButton::clicked, this, &MainWindow::import_targets);
}

void MainWindow::export_targets()
{
    FileDialogs& dialogs = file_dialogs != nullptr ? *file_dialogs : system_file_dialogs();
    const QString path = dialogs.save_file_name(this, QStringLiteral("Export targets"),
                                                QStringLiteral("targets.txt"), FILE_FILTER);
    if (path.isEmpty())
        return;

    // Written beside the target and renamed over it only once complete, so a failed or
    // interrupted export leaves an earlier file at that path as it was.
    const std::string bytes = write_target_file(host_ports(targets));
    // Unbuffered, so that every write reaches the system and its failure is seen at once
    // with its reason. Destroying an uncommitted QSaveFile discards what it wrote.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !write_all(file, bytes) ||
        !file.commit()) {
        warn_export_failed(this, path, file.errorString());
        return;
    }
    append_log(info_line(QStringLiteral("Exported targets to %1").arg(QFileInfo(path).fileName())));
}

void MainWindow::import_targets()
{
    if (worker) {
        QMessageBox::information(this, QStringLiteral("En ejecución"),
                                 QStringLiteral("Detené el monitoreo antes de importar."));
        return;
    }
    FileDialogs& dialogs = file_dialogs != nullptr ? *file_dialogs : system_file_dialogs();
    const QString path =
        dialogs.open_file_name(this, QStringLiteral("Import targets"), FILE_FILTER);
    if (path.isEmpty())
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn_import_failed(this, path, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // A read that fails part-way imports nothing rather than an arbitrary first part.
    if (file.error() != QFileDevice::NoError) {
        warn_import_failed(this, path, file.errorString());
        return;
    }

    const std::vector<HostPort> accepted = read_target_file(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        host_ports(targets));
    const std::size_t added = append_with_lookups(accepted, QStringLiteral("Import targets"));

    append_log(info_line(QStringLiteral("Imported %1 targets from %2")
                             .arg(QString::number(added), QFileInfo(path).fileName())));
    update_controls_state();
    if (table_->rowCount() > 0 && table_->currentRow() < 0)
        table_->selectRow(0);
}

std::size_t MainWindow::append_with_lookups(const std::vector<HostPort>& accepted,
                                            const QString& action)
{
    if (accepted.empty())
        return 0;
    const int total = static_cast<int>(accepted.size());
    const auto done_text = [total](int done) {
        return QStringLiteral("Looking up addresses: %1 of %2").arg(done).arg(total);
    };

    // The window keeps painting meanwhile but is not to be used, as while any modal dialog
    // is up; the progress dialog appears only once the lookups have taken a while.
    const InputBlock block(this);
    QProgressDialog progress(done_text(0), QStringLiteral("Cancel"), 0, total, this);
    progress.setWindowTitle(action);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0); // starts the clock that shows the dialog

    QEventLoop loop;
    std::size_t added = 0;
    bool cancelled = false;
    connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    std::vector<std::string> hosts;
    hosts.reserve(accepted.size());
    for (const HostPort& target : accepted)
        hosts.push_back(target.host);
    // Answers arrive in file order as queued signals, which Qt copies across to this thread,
    // and are appended as they come. The lookups are declared last, so that they are
    // cancelled before anything their answers reach is gone.
    LookupAnswers answers;
    connect(
        &answers, &LookupAnswers::answered, &loop,
        [&](int index, const QString& ip) {
            if (cancelled) // an answer that was already on its way
                return;
            const HostPort& target = accepted[static_cast<std::size_t>(index)];
            append_looked_up_target(target.host, target.port,
                                    ip.isNull() ? std::nullopt
                                                : std::optional<std::string>(ip.toStdString()));
            added = static_cast<std::size_t>(index) + 1;
            progress.setLabelText(done_text(static_cast<int>(added)));
            if (added == accepted.size())
                loop.quit();
            // Last: once the dialog is up, this lets further answers in.
            progress.setValue(static_cast<int>(added));
        },
        Qt::QueuedConnection);
    const AddressLookups lookups(
        std::move(hosts), [&answers](std::size_t index, std::optional<std::string> ip) {
            Q_EMIT answers.answered(static_cast<int>(index),
                                    ip ? QString::fromStdString(*ip) : QString());
        });
    loop.exec();
    return added;
}

#include "main_window_files.moc"
