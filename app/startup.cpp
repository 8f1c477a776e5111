#include "startup.h"

#include "app_info.h"
#include "taskbar_identity.h"
#include "theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>

namespace {

// Names, on the application object, the file its icon was loaded from.
constexpr char ICON_FILE_PROPERTY[] = "corvaneIconFile";

} // namespace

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

QIcon icon_from_file(const QString& path)
{
    if (qApp && qApp->property(ICON_FILE_PROPERTY).toString() == path)
        return QApplication::windowIcon();
    return QIcon(path);
}

void request_application_font()
{
    // Where Segoe UI is missing (every system but Windows), the face put in its place is one
    // of close widths, so that the controls fit the window as they do on Windows.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
}

void apply_application_look(QApplication& app)
{
    QApplication::setApplicationName(APP_NAME);
    // Lets a desktop match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(PROGRAM_NAME);
    QApplication::setStyle(QStringLiteral("Fusion"));
    request_application_font();
    app.setStyleSheet(DARK_QSS);
    const QString icon_path = resource_path(ICON_NAME);
    if (QFile::exists(icon_path)) {
        QApplication::setWindowIcon(QIcon(icon_path));
        app.setProperty(ICON_FILE_PROPERTY, icon_path);
    }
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
