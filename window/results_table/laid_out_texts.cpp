/*
 * Both public calls pass through use_font first, so the kept lines and the height always belong to
 * the same font.
 */
#include "results_table/laid_out_texts.h"

#include <QTextLayout>
#include <QTransform>

namespace {

// Far more than the distinct texts a screenful of rows shows at once.
constexpr qsizetype KEPT_LINES = 1024;

} // namespace

void LaidOutTexts::use_font(const QFont& font)
{
    // A negative height means nothing is measured yet, even if the font equals the default one.
    if (line_height_ >= 0 && font == font_)
        return;
    font_ = font;
    lines_.clear();
    QTextLayout layout(QStringLiteral("0"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    line_height_ = layout.boundingRect().size().toSize().height();
}

const QStaticText& LaidOutTexts::line(const QString& text, const QFont& font)
{
    use_font(font);
    const auto found = lines_.constFind(text);
    if (found != lines_.cend())
        return *found;
    // References returned earlier point into this hash; draw with one before asking for another
    // text.
    if (lines_.size() >= KEPT_LINES)
        lines_.clear();
    QStaticText laid_out(text);
    // Otherwise a text that looks like markup could be laid out as rich text.
    laid_out.setTextFormat(Qt::PlainText);
    laid_out.prepare(QTransform(), font);
    return *lines_.insert(text, laid_out);
}

int LaidOutTexts::line_height(const QFont& font)
{
    use_font(font);
    return line_height_;
}
