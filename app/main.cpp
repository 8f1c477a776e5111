/*
 * Runs the main window until the event loop ends.
 */
#include "main_window.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Declared before the window, so destroyed after it.
    const auto app = start_application(argc, argv);
    MainWindow window;
    window.show();
    return QApplication::exec();
}
