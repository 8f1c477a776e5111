#pragma once

// A stand-in for the file dialogs that a test answers beforehand: every question gets the
// name the test chose, and each question is noted.

#include "file_actions/file_dialogs.h"

#include <QList>
#include <QString>

#include <utility>

class AnsweredDialogs : public FileDialogs {
public:
    struct Question {
        QString kind; // "save", "open" or "folder"
        QString caption;
        QString proposed_name;
        QString filter;
    };

    // An empty answer is a cancel.
    explicit AnsweredDialogs(QString answer = {}) : answer(std::move(answer)) {}

    QString save_file_name(QWidget*, const QString& caption, const QString& proposed_name,
                           const QString& filter) override
    {
        asked.append({QStringLiteral("save"), caption, proposed_name, filter});
        return answer;
    }

    QString open_file_name(QWidget*, const QString& caption, const QString& filter) override
    {
        asked.append({QStringLiteral("open"), caption, {}, filter});
        return answer;
    }

    QString folder_name(QWidget*, const QString& caption) override
    {
        asked.append({QStringLiteral("folder"), caption, {}, {}});
        return answer;
    }

    QString answer;
    QList<Question> asked;
};
