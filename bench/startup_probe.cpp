// Started by startup_bench: builds the program's own window the way the program starts
// ("app"), a bare QMainWindow that draws one line of text with the program's font request
// ("text"), or a bare QMainWindow that draws nothing ("bare"), and says "shown" on stdout once
// the window's first frame is complete.
#include "main_window.h"
#include "program_info/app_info.h"
#include "startup.h"
#include "theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QWindow>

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

// The fair reference for the program: it pays for the font system as the program does (the
// same family, with the same stand-in where it is missing, at the style sheet's size) but for
// nothing else.
class OneLineWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font(QStringLiteral("Segoe UI"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(QPoint(14, 30), APP_NAME);
    }
};

template <typename Window> int show_and_wait(Window& window)
{
    FirstFrame filter;
    window.installEventFilter(&filter);
    // The expose arrives at the native window, which a widget covered by its children may
    // never see as a paint event of its own.
    window.winId();
    window.windowHandle()->installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const char* mode = argc > 1 ? argv[1] : "app";
    if (std::strcmp(mode, "bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(1180, 740);
        return show_and_wait(window);
    }
    if (std::strcmp(mode, "text") == 0) {
        QApplication app(argc, argv);
        request_application_font();
        OneLineWindow window;
        window.resize(1180, 740);
        return show_and_wait(window);
    }
    const auto app = start_application(argc, argv);
    MainWindow window;
    return show_and_wait(window);
}
