#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

// Every colour the window paints outside the style sheet, in one place, and the ones the
// sheet shares with it.
namespace colour {
// Header pills.
inline constexpr const char* pill_bg = "#0f1a2b";
inline constexpr const char* pill_muted = "#9fb2c7";
inline constexpr const char* pill_running = "#67b3ff";

// Log pane: pill background, pill text, line text.
inline constexpr const char* log_ok_bg = "#0f2b1c";
inline constexpr const char* log_ok_fg = "#3bd16f";
inline constexpr const char* log_ok_text = "#cfe9d7";
inline constexpr const char* log_fail_bg = "#2b0f14";
inline constexpr const char* log_fail_fg = "#ff4d4d";
inline constexpr const char* log_fail_text = "#ffd0d0";
inline constexpr const char* log_info_bg = "#0f1a2b";
inline constexpr const char* log_info_fg = "#67b3ff";
inline constexpr const char* log_info_text = "#cfe3ff";
inline constexpr const char* log_plain_text = "#d9e2ec";

// Results table: the Status column online and offline, and the Reason column.
inline constexpr Qt::GlobalColor status_online = Qt::green;
inline constexpr Qt::GlobalColor status_offline = Qt::red;
inline constexpr Qt::GlobalColor status_reason = Qt::white;

// Disabled buttons, as the application style sheet draws them.
inline constexpr const char* button_disabled_bg = "#0a1020";
inline constexpr const char* button_disabled_border = "1px solid #121b2d";
inline constexpr const char* button_disabled_text = "#52657b";

// Style sheet declarations for a disabled button that keeps `border`.
inline QString disabled_button_look(const char* border = button_disabled_border)
{
    return QStringLiteral("background:%1; border:%2; color:%3;")
        .arg(QLatin1String(button_disabled_bg), QLatin1String(border),
             QLatin1String(button_disabled_text));
}
} // namespace colour
