/*
 * Takes the user through each export or import: a dialog for the path, the file work, then a log
 * line for the caller. A cancelled dialog ends quietly with no line; a failed read or write shows
 * a box first and ends the same way, so the caller has nothing more to report. The two single-file
 * exports share save_or_say, while the Prometheus export reports its own failure.
 */
#include "file_actions/target_file_actions.h"

#include "file_actions/file_dialogs.h"
#include "log_line.h"
#include "shown_values.h"
#include "target_file.h"
#include "target_file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString FILE_FILTER = QStringLiteral("Text files (*.txt)");
const QString CSV_FILTER = QStringLiteral("CSV files (*.csv)");

// The one box every export ends with when a file could not be written.
void say_not_saved(QWidget* window, const QString& path, const QString& reason)
{
    // Both values go into one arg call, which fills the places in a single pass: a file name that
    // itself holds "%2" is shown as it is.
    QMessageBox::warning(window, QStringLiteral("No se pudo exportar"),
                         QStringLiteral("No se pudo guardar %1: %2. Si el archivo ya "
                                        "existía, quedó como estaba.")
                             .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

std::optional<QString> TargetFileActions::export_list(const std::vector<HostPort>& listed)
{
    const QString path = dialogs_.save_file_name(window_, QStringLiteral("Export targets"),
                                                 QStringLiteral("targets.txt"), FILE_FILTER);
    // The order matters: the list is turned into text and written only when a path was chosen.
    if (path.isEmpty() || !save_or_say(path, write_target_file(listed)))
        return std::nullopt;
    return info_line(QStringLiteral("Exported targets to %1").arg(QFileInfo(path).fileName()));
}

std::optional<QString> TargetFileActions::export_csv(const CsvExport& kind,
                                                     const std::function<QByteArray()>& bytes)
{
    const QString path =
        dialogs_.save_file_name(window_, kind.caption, kind.proposed_name, CSV_FILTER);
    if (path.isEmpty())
        return std::nullopt;
    // Called after the dialog has closed, so a cancelled export makes no text. The result needs a
    // name because the string_view below only points into its buffer, which must last until the
    // file is written.
    const QByteArray written = bytes();
    if (!save_or_say(
            path, std::string_view(written.constData(), static_cast<std::size_t>(written.size()))))
        return std::nullopt;
    return info_line(
        QStringLiteral("Exported %1 to %2").arg(kind.what, QFileInfo(path).fileName()));
}

bool TargetFileActions::save_or_say(const QString& path, std::string_view bytes) const
{
    // The optional holds the reason for a failure, so an empty one means the file was saved.
    const std::optional<QString> reason = save_file(path, bytes);
    if (!reason)
        return true;
    say_not_saved(window_, path, *reason);
    return false;
}

std::optional<QString> TargetFileActions::export_for_prometheus(const std::vector<HostPort>& listed,
                                                                int interval_s, int timeout_s)
{
    const QString folder = dialogs_.folder_name(window_, QStringLiteral("Export for Prometheus"));
    if (folder.isEmpty())
        return std::nullopt;
    if (const std::optional<FileFailure> failure =
            save_prometheus_files(folder, listed, interval_s, timeout_s)) {
        // Several files may be written, so the box names the one that failed rather than the
        // chosen folder.
        say_not_saved(window_, failure->path, failure->reason);
        return std::nullopt;
    }
    // The folder's own name, as Export names its file; a whole drive or "/" by its path.
    const QString name = QFileInfo(folder).fileName();
    return info_line(QStringLiteral("Exported Prometheus files to %1")
                         .arg(name.isEmpty() ? QDir::toNativeSeparators(folder) : name));
}

std::optional<QString> TargetFileActions::import_into(const std::vector<HostPort>& listed,
                                                      const LookupProgress::Append& append)
{
    const QString path =
        dialogs_.open_file_name(window_, QStringLiteral("Import targets"), FILE_FILTER);
    if (path.isEmpty())
        return std::nullopt;
    const TargetFileRead read = load_target_file(path, listed);
    if (read.error) {
        // A failed read stops here, before any lookup, so `append` is not called and the list
        // stays as it was.
        QMessageBox::warning(window_, QStringLiteral("No se pudo importar"),
                             QStringLiteral("No se pudo leer %1: %2.")
                                 .arg(QDir::toNativeSeparators(path), *read.error));
        return std::nullopt;
    }
    // The log line reports the number this call returns, not the size of read.targets.
    const std::size_t added =
        lookups_.append_looked_up(read.targets, QStringLiteral("Import targets"), append);
    return info_line(QStringLiteral("Imported %1 targets from %2")
                         .arg(QString::number(added), QFileInfo(path).fileName()));
}
