#include "theme/tooltip_text.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

int tooltip_width(const QFont& font, int screen_width)
{
    constexpr int characters = 60;
    constexpr int screen_margin = 32; // the tip's frame and padding, and room to be placed
    return std::max(1, std::min(QFontMetrics(font).averageCharWidth() * characters,
                                screen_width - screen_margin));
}

QString wrapped_tooltip(const QString& text, const QFont& font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            // A line broken at a space keeps it at its end, where it shows as nothing.
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            lines << shown;
        }
        layout.endLayout();
    }
    return lines.join(u'\n');
}
