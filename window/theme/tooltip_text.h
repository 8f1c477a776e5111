#pragma once

#include <QString>

class QFont;

// How wide a tooltip may be drawn in `font`: about sixty characters, never wider than the
// screen it shows on (`screen_width` pixels) less a margin.
int tooltip_width(const QFont& font, int screen_width);

// `text` broken into lines no wider than `width` pixels in `font`: at spaces where it can,
// else anywhere, so that a long name without spaces wraps as well. Its own line breaks stay.
// The toolkit wraps a plain tooltip only where it is wider than the whole screen, and then
// only at spaces, so a long host would run off the screen's edge.
QString wrapped_tooltip(const QString& text, const QFont& font, int width);
