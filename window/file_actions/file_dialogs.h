#pragma once

#include <QString>

class QWidget;

// The file and folder names the import and export actions ask the user for. The window asks the
// system's dialogs unless it has been given another answerer (tests give one that answers
// without a person). An empty name means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString save_file_name(QWidget* parent, const QString& caption,
                                   const QString& proposed_name, const QString& filter) = 0;
    virtual QString open_file_name(QWidget* parent, const QString& caption,
                                   const QString& filter) = 0;
    virtual QString folder_name(QWidget* parent, const QString& caption) = 0;
};

// The toolkit's modal file dialogs.
FileDialogs& system_file_dialogs();
