#include "target_file_io.h"

#include "prometheus_files.h"
#include "target_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <string_view>

namespace {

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

// Opens `file` beside its name and writes all of `bytes` there, not yet renamed over it.
// Unbuffered, so that every write reaches the system and its failure is seen at once with
// its reason. Destroying an uncommitted QSaveFile discards what it wrote.
bool write_beside(QSaveFile& file, std::string_view bytes)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(file, bytes);
}

} // namespace

std::optional<QString> save_target_file(const QString& path, const std::vector<HostPort>& targets)
{
    return save_file(path, write_target_file(targets));
}

std::optional<QString> save_file(const QString& path, std::string_view bytes)
{
    QSaveFile file(path);
    if (!write_beside(file, bytes) || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<FileFailure> save_prometheus_files(const QString& folder,
                                                 const std::vector<HostPort>& targets,
                                                 int interval_s, int timeout_s)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const NamedFile& named : prometheus_files(targets, interval_s, timeout_s)) {
        const QString path = QDir(folder).filePath(
            QString::fromUtf8(named.name.data(), static_cast<qsizetype>(named.name.size())));
        auto file = std::make_unique<QSaveFile>(path);
        if (!write_beside(*file, named.bytes))
            return FileFailure{path, file->errorString()};
        written.push_back(std::move(file));
    }
    for (const std::unique_ptr<QSaveFile>& file : written)
        if (!file->commit())
            return FileFailure{file->fileName(), file->errorString()};
    return std::nullopt;
}

TargetFileRead load_target_file(const QString& path, const std::vector<HostPort>& listed)
{
    // A named pipe would hold the caller until something wrote into it, and a device such as
    // /dev/zero would never end: only a regular file is read. A missing one is left to the
    // open below, which says so in the system's words.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return {{}, QStringLiteral("no es un archivo regular")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    // A read that fails part-way imports nothing rather than an arbitrary first part.
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {
        read_target_file(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), listed),
        std::nullopt};
}
