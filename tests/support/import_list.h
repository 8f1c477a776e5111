#pragma once

// Lists targets in a window the way a user loads a saved list: written to a file, then
// imported through Import TXT, with the window's file dialogs answering that file.

#include "support/answered_dialogs.h"
#include "support/window_parts.h"
#include "target_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

// Imports `targets` into `w`, whose file dialogs are `dialogs`. Returns once every lookup is
// done and the targets are listed; false when the list could not be written.
inline bool import_list(const QObject& w, AnsweredDialogs& dialogs,
                        const std::vector<HostPort>& targets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("targets.txt"));
    QFile file(path);
    const std::string bytes = write_target_file(targets);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        return false;
    file.close();
    const QString answer = dialogs.answer;
    dialogs.answer = path;
    button(w, QStringLiteral("Import TXT"))->click();
    dialogs.answer = answer;
    return true;
}
