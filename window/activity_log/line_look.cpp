/*
 * Turns a log line into the formats it is drawn with. log_line_kind maps the line's tag to a kind,
 * line_look builds that kind's pill and text formats from the texts and colours in style_for, and
 * is_latin_text tells a caller which of the two text formats fits a line.
 */
#include "activity_log/line_look.h"

#include "log_line.h"
#include "theme/colours.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

struct LineStyle {
    const char* pill_text; // none for a plain line
    const char* pill_bg;
    const char* pill_fg;
    const char* text_colour;
};

LineStyle style_for(LogLineKind kind)
{
    switch (kind) {
    case LogLineKind::ok:
        return {log_tag::ok, colour::log_ok_bg, colour::log_ok_fg, colour::log_ok_text};
    case LogLineKind::fail:
        return {log_tag::fail, colour::log_fail_bg, colour::log_fail_fg, colour::log_fail_text};
    case LogLineKind::info:
        return {log_tag::info, colour::log_info_bg, colour::log_info_fg, colour::log_info_text};
    case LogLineKind::plain:
        break;
    }
    return {nullptr, nullptr, nullptr, colour::log_plain_text};
}

} // namespace

LogLineKind log_line_kind(const QString& line)
{
    const QStringView tag = log_line_tag(line);
    if (tag == QLatin1String(log_tag::ok))
        return LogLineKind::ok;
    if (tag == QLatin1String(log_tag::fail))
        return LogLineKind::fail;
    if (tag == QLatin1String(log_tag::info))
        return LogLineKind::info;
    // A tag that matches none of the three exactly, or no tag at all, ends here, so an unknown tag
    // gets no pill.
    return LogLineKind::plain;
}

LineLook line_look(LogLineKind kind)
{
    const LineStyle style = style_for(kind);
    LineLook look;
    if (style.pill_text != nullptr) {
        look.pill = QLatin1String(style.pill_text);
        look.pill_format.setBackground(QColor(QLatin1String(style.pill_bg)));
        look.pill_format.setForeground(QColor(QLatin1String(style.pill_fg)));
        look.pill_format.setFontWeight(800);
    }
    look.text_format.setForeground(QColor(QLatin1String(style.text_colour)));
    look.pill_format.setFontStyleStrategy(QFont::PreferNoShaping); // its word is latin
    // Copied only once the colour is set, so both text formats share it and differ in shaping
    // alone.
    look.latin_text_format = look.text_format;
    look.latin_text_format.setFontStyleStrategy(QFont::PreferNoShaping);
    return look;
}

bool is_latin_text(QStringView text)
{
    // Below U+0250: Basic Latin, Latin-1 and Latin Extended-A and -B, without combining marks.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0250; });
}
