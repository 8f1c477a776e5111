#pragma once

#include <QString>

inline const QString APP_NAME = QStringLiteral("Corvane TCP Monitor");
inline const QString POWERED = QStringLiteral("corvane.example");
inline const QString VERSION = QStringLiteral("3.2");
inline const QString APP_ID = QStringLiteral("Corvane.TCPMonitor");
inline const QString ICON_NAME = QStringLiteral("corvane.ico");

// The application-wide dark theme.
extern const QString DARK_QSS;
// What the main window adds to it, kept apart from the application's own sheet.
extern const QString DARK_QSS_ADDITIONS;
