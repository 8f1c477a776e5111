#pragma once

#include <QtCore/qnamespace.h>

// Every colour the window paints outside the style sheet, in one place.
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
} // namespace colour
