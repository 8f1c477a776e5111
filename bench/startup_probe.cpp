// Started by startup_bench: builds either the program's own window, the way the program
// starts, or a bare QMainWindow, and says "shown" on stdout once the window's first frame is
// complete.
#include "app_info.h"
#include "main_window.h"
#include "startup.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>

namespace {

// The window is first shown when its first frame is complete: the toolkit paints the window
// and everything in it, then hands the frame over, all while handling one expose. The main
// window's own first paint event falls somewhere inside that (before its children's
// painting, or after its background was filled, depending on what covers it), so the time
// is taken once the event loop is back from that expose.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && (event->type() == QEvent::Expose || event->type() == QEvent::Paint)) {
            seen = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::puts("shown");
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};

template <typename Window> int show_and_wait(Window& window)
{
    FirstFrame filter;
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
