#pragma once

#include "program_info/app_build.h"

#include <QString>

// What the program is called and which build it is: the window shows the name and version,
// the start-up gives them to the system.
inline const QString APP_NAME = QStringLiteral("Corvane TCP Monitor");
inline const QString POWERED = QStringLiteral("corvane.example");
inline const QString VERSION = QStringLiteral(CORVANE_VERSION);
// Plain text: the call that takes it is built without Qt for the Windows checks.
inline constexpr const char* APP_ID = "Corvane.TCPMonitor";
inline const QString ICON_NAME = QStringLiteral("corvane.ico");
// The executable's file name, and the name its desktop entry and menu icon go by.
inline const QString PROGRAM_NAME = QStringLiteral(CORVANE_PROGRAM_NAME);
