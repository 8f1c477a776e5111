#include "app_info.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>

int main(int argc, char* argv[])
{
    set_windows_appusermodelid(APP_ID);
    QApplication app(argc, argv);
    QApplication::setApplicationName(APP_NAME);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    app.setStyleSheet(DARK_QSS);
    const QString icon_path = resource_path(ICON_NAME);
    if (QFile::exists(icon_path))
        QApplication::setWindowIcon(QIcon(icon_path));

    MainWindow window;
    window.show();
    return QApplication::exec();
}
