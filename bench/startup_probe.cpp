// Started by startup_bench: builds either the program's own window, the way the program
// starts, or a bare QMainWindow, and says "shown" on stdout once the window is first exposed.
#include "app_info.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>

namespace {

class FirstExpose : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint) {
            std::puts("shown");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

template <typename Window> int show_and_wait(Window& window)
{
    FirstExpose filter;
    window.installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (bare) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(1180, 740);
        return show_and_wait(window);
    }
    set_windows_appusermodelid(APP_ID);
    QApplication app(argc, argv);
    apply_application_look(app);
    MainWindow window;
    return show_and_wait(window);
}
