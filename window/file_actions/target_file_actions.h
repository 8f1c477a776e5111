#pragma once

#include "target_entry/lookup_progress.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class FileDialogs;
class QWidget;

// What a CSV export writes: its dialog's caption, the file name proposed, and what the log line
// says was exported.
struct CsvExport {
    QString caption;
    QString proposed_name;
    QString what;
};

// The Export, Export for Prometheus and Import actions' steps with the user, and those of the
// CSV exports: the file or folder dialog, a warning box naming the file and the system's
// reason when it cannot be written or read, the lookups of what was read, and the log line
// that tells what was done.
class TargetFileActions {
public:
    // `window` parents the dialogs and boxes; `dialogs` answers the file questions and
    // outlives the actions; `lookups` looks up what an import adds.
    TargetFileActions(QWidget* window, FileDialogs& dialogs, const LookupProgress& lookups)
        : window_(window), dialogs_(dialogs), lookups_(lookups)
    {
    }

    // Asks where to, and writes `listed` there. Returns the log line saying so; none when the
    // user cancelled or the file could not be written (which a box has said).
    std::optional<QString> export_list(const std::vector<HostPort>& listed);
    // Asks for a folder, and writes there the files that hand `listed` to Prometheus, with
    // the window's interval and time-out. Returns the log line saying so; none when the user
    // cancelled or a file could not be written (which a box has said).
    std::optional<QString> export_for_prometheus(const std::vector<HostPort>& listed,
                                                 int interval_s, int timeout_s);
    // Asks which file, reads it and hands each target it adds to `listed` to `append`, with its
    // address, in file order. Returns the log line saying how many; none when the user
    // cancelled or the file could not be read (which a box has said).
    std::optional<QString> import_into(const std::vector<HostPort>& listed,
                                       const LookupProgress::Append& append);
    // Asks where to, and writes there the CSV text `bytes` makes, as things are when the user
    // has chosen. Returns the log line saying so; none when the user cancelled or the file
    // could not be written (which a box has said).
    std::optional<QString> export_csv(const CsvExport& kind,
                                      const std::function<QByteArray()>& bytes);

private:
    // Writes `bytes` at `path`; false when it could not, after a box has said why.
    bool save_or_say(const QString& path, std::string_view bytes) const;

    QWidget* window_;
    FileDialogs& dialogs_;
    const LookupProgress& lookups_;
};
