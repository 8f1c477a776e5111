/*
 * Answers the file questions with QFileDialog's static calls, which return once the user is done
 * and give an empty string on cancel, as FileDialogs requires.
 */
#include "file_actions/file_dialogs.h"

#include <QFileDialog>

namespace {

class SystemFileDialogs final : public FileDialogs {
public:
    QString save_file_name(QWidget* parent, const QString& caption, const QString& proposed_name,
                           const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposed_name, filter);
    }

    QString open_file_name(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }

    QString folder_name(QWidget* parent, const QString& caption) override
    {
        return QFileDialog::getExistingDirectory(parent, caption);
    }
};

} // namespace

FileDialogs& system_file_dialogs()
{
    // Made at the first call and kept until the program exits, so callers may hold the reference.
    static SystemFileDialogs dialogs; // stateless
    return dialogs;
}
