#pragma once

#include "app_build.h"

#include <QString>

inline const QString APP_NAME = QStringLiteral("Corvane TCP Monitor");
inline const QString POWERED = QStringLiteral("corvane.example");
inline const QString VERSION = QStringLiteral(CORVANE_VERSION);
inline const QString APP_ID = QStringLiteral("Corvane.TCPMonitor");
inline const QString ICON_NAME = QStringLiteral("corvane.ico");
// The executable's file name, and the name its desktop entry and menu icon go by.
inline const QString PROGRAM_NAME = QStringLiteral(CORVANE_PROGRAM_NAME);

// The application-wide dark theme.
extern const QString DARK_QSS;
// What the main window adds to it, kept apart from the application's own sheet.
extern const QString DARK_QSS_ADDITIONS;
