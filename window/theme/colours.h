#pragma once

#include <QtCore/qnamespace.h>

// Every colour the program paints, each written once: the theme's palette, from which the
// style sheets are made (theme.cpp), and the colours the window paints outside them.
namespace colour {

// The theme's palette.
inline constexpr const char* page = "#070b14";        // window ground, inputs, table headers
inline constexpr const char* text = "#e8edf6";        // text, selected text
inline constexpr const char* muted = "#9fb2c7";       // subtitles, header pills, table headers
inline constexpr const char* card = "#0b1220";        // cards, table, log, pressed buttons
inline constexpr const char* card_border = "#162238"; // their borders and the table's grid
inline constexpr const char* card_soft = "#0a1020";   // the controls card, disabled buttons
inline constexpr const char* card_soft_border = "#121b2d";
inline constexpr const char* raised = "#0f1a2b";        // buttons and pills
inline constexpr const char* raised_border = "#1f2b40"; // their borders, scroll bar handles
inline constexpr const char* raised_hover = "#2c3d5a";  // a scroll bar handle under the pointer
inline constexpr const char* input_border = "#1a2a45";
inline constexpr const char* accent = "#3aa0ff"; // focus, hover, the Primary button's light end
inline constexpr const char* accent_deep = "#1b4bff"; // the Primary button's deep end
inline constexpr const char* on_accent = "#061022";   // text on the Primary button
inline constexpr const char* danger = "#2a0f14";
inline constexpr const char* danger_border = "#5a1f2b";
inline constexpr const char* danger_text = "#ffb2b2";
inline constexpr const char* disabled_text = "#52657b";
inline constexpr const char* selection = "#122645";

// Header pills.
inline constexpr const char* pill_bg = raised;
inline constexpr const char* pill_muted = muted;
inline constexpr const char* pill_running = "#67b3ff";

// Log pane: pill background, pill text, line text.
inline constexpr const char* log_ok_bg = "#0f2b1c";
inline constexpr const char* log_ok_fg = "#3bd16f";
inline constexpr const char* log_ok_text = "#cfe9d7";
inline constexpr const char* log_fail_bg = "#2b0f14";
inline constexpr const char* log_fail_fg = "#ff4d4d";
inline constexpr const char* log_fail_text = "#ffd0d0";
inline constexpr const char* log_info_bg = pill_bg;
inline constexpr const char* log_info_fg = pill_running;
inline constexpr const char* log_info_text = "#cfe3ff";
inline constexpr const char* log_plain_text = "#d9e2ec";

// Results table: the Status column online and offline, and the Reason column.
inline constexpr Qt::GlobalColor status_online = Qt::green;
inline constexpr Qt::GlobalColor status_offline = Qt::red;
inline constexpr Qt::GlobalColor status_reason = Qt::white;

// The palette by name, as the style sheets write it ("@card").
struct Named {
    const char* name;
    const char* value;
};
inline constexpr Named palette[] = {
    {"page", page},
    {"text", text},
    {"muted", muted},
    {"card", card},
    {"card_border", card_border},
    {"card_soft", card_soft},
    {"card_soft_border", card_soft_border},
    {"raised", raised},
    {"raised_border", raised_border},
    {"raised_hover", raised_hover},
    {"input_border", input_border},
    {"accent", accent},
    {"accent_deep", accent_deep},
    {"on_accent", on_accent},
    {"danger", danger},
    {"danger_border", danger_border},
    {"danger_text", danger_text},
    {"disabled_text", disabled_text},
    {"selection", selection},
};

} // namespace colour
