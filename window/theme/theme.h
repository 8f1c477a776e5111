#pragma once

#include <QMargins>
#include <QString>

class QApplication;

// The room between a card's edge and what it holds.
inline constexpr QMargins CARD_PADDING{16, 14, 16, 14};

// The application-wide dark theme: the application's style sheet.
extern const QString DARK_QSS;
// What the main window adds to it, set on the window's content beside the application's own
// sheet.
extern const QString DARK_QSS_ADDITIONS;

// A button's own sheet that gives it the look of a disabled button when it is disabled, with
// `border` in place of that look's border when given. The application sheet's rules for the
// buttons it names (Primary, Danger) outrank its rule for disabled buttons, and a button's own
// sheet outranks them all.
QString disabled_button_sheet(const QString& border = {});

// The header pills' look in rich text: the style of the span that draws a pill with ground
// `bg` and text colour `fg`.
QString pill_span_style(const QString& bg, const QString& fg);
// A pill label's own sheet: fully round ends, a radius of half its `height`, where the style
// sheet's 999px would draw square ones.
QString pill_round_ends(int height);

// Sets the application font, and the face that stands in for it where it is not installed.
void request_application_font();

// Gives the application the theme: the Fusion style, the font and the dark style sheet.
void apply_theme(QApplication& app);
