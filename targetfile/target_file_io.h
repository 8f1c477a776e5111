#pragma once

#include "host_port.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// Writes `bytes` as the whole file at `path`. It is written beside that path and renamed over
// it only once complete, so a failed or interrupted write leaves an earlier file there as it
// was. Returns the system's reason when it could not be written, none when it was.
std::optional<QString> save_file(const QString& path, std::string_view bytes);

// Writes a file holding `targets` at `path`, as save_file does.
std::optional<QString> save_target_file(const QString& path, const std::vector<HostPort>& targets);

// Writes the three files for Prometheus (prometheus_files.h) into `folder`, each in the same
// way: all three are written completely before any is renamed over its name, so a failed
// write leaves every earlier file as it was (only a rename failing after another succeeded,
// in a folder writable a moment before, leaves some replaced). Returns the path that could not be
// written and the system's reason, none when all three were.
struct FileFailure {
    QString path;
    QString reason;
};
std::optional<FileFailure> save_prometheus_files(const QString& folder,
                                                 const std::vector<HostPort>& targets,
                                                 int interval_s, int timeout_s);

// What reading a target file gave: the targets it adds to `listed` (as read_target_file
// accepts them), or the reason it could not be read: the system's when it could not be opened
// or read whole, or that it is not a regular file (a folder, pipe, socket or device), which is
// said without opening it.
struct TargetFileRead {
    std::vector<HostPort> targets;
    std::optional<QString> error;
};
TargetFileRead load_target_file(const QString& path, const std::vector<HostPort>& listed);
