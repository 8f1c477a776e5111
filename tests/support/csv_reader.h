#pragma once

// CSV files the window writes, read back with a real CSV reader: Python's csv module.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The file at `path` as Python's csv module reads it, row by row. Started with posix_spawn,
// which execs at once: a fork of this many-threaded process is what ThreadSanitizer refuses.
inline QList<QStringList> read_csv(const QString& path)
{
    const QString json_path = path + QStringLiteral(".json");
    const std::string script = "import csv, json, sys\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                               "    rows = list(csv.reader(f, strict=True))\n"
                               "with open(sys.argv[2], 'w') as out:\n"
                               "    json.dump(rows, out)\n";
    const QByteArray csv_file = QFile::encodeName(path);
    const QByteArray json_file = QFile::encodeName(json_path);
    std::vector<char*> argv{const_cast<char*>("python3"),
                            const_cast<char*>("-c"),
                            const_cast<char*>(script.c_str()),
                            const_cast<char*>(csv_file.constData()),
                            const_cast<char*>(json_file.constData()),
                            nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    QFile json(json_path);
    if (!json.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(json.readAll()).array())
        rows << row.toVariant().toStringList();
    return rows;
}
