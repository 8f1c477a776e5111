#include "startup.h"

#include "program_info/app_info.h"
#include "taskbar_identity.h"
#include "theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

QString resource_path(const QString& rel_path)
{
    // An installed build keeps its data in a folder fixed relative to the executable, so a
    // package stays relocatable. A build run from its build tree has no such folder.
    const QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                         QStringLiteral(CORVANE_DATA_RELDIR));
    const QString base =
        installed.exists() ? installed.absolutePath() : QDir::current().absolutePath();
    return QDir(base).filePath(rel_path);
}

void apply_application_look(QApplication& app)
{
    QApplication::setApplicationName(APP_NAME);
    // Lets a desktop match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(PROGRAM_NAME);
    apply_theme(app);
    // Decoding every size an .ico holds takes milliseconds: it is read once, here, and a
    // window without an icon of its own shows the application's.
    const QString icon_path = resource_path(ICON_NAME);
    if (QFile::exists(icon_path))
        QApplication::setWindowIcon(QIcon(icon_path));
}

std::unique_ptr<QApplication> start_application(int& argc, char** argv)
{
    // Before any window or application object exists, so that the taskbar never shows the
    // program under another identity.
    set_windows_appusermodelid(APP_ID);
    auto app = std::make_unique<QApplication>(argc, argv);
    apply_application_look(*app);
    return app;
}
