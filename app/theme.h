#pragma once

#include <QString>

// The application-wide dark theme: the application's style sheet.
extern const QString DARK_QSS;
// What the main window adds to it, set on the window's content beside the application's own
// sheet.
extern const QString DARK_QSS_ADDITIONS;
