/*
 * Starts the application and its window; `app` is declared first so that it outlives `window`.
 */
#include "app_info.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    set_windows_appusermodelid(APP_ID);
    QApplication app(argc, argv);
    apply_application_look(app);
    MainWindow window;
    window.show();
    return QApplication::exec();
}
