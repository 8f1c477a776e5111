#include "log_pane.h"

#include "colours.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Lines from workers are drawn a few times a second, in batches: a batch costs one layout and
// one paint, and a line's own share is small.
constexpr std::chrono::milliseconds batch_period(50);
// About half a frame of drawing at a time; timers, input and painting run in between.
constexpr std::chrono::milliseconds batch_budget(8);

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
        return {"OK", colour::log_ok_bg, colour::log_ok_fg, colour::log_ok_text};
    case LogLineKind::fail:
        return {"FAIL", colour::log_fail_bg, colour::log_fail_fg, colour::log_fail_text};
    case LogLineKind::info:
        return {"INFO", colour::log_info_bg, colour::log_info_fg, colour::log_info_text};
    case LogLineKind::plain:
        break;
    }
    return {nullptr, nullptr, nullptr, colour::log_plain_text};
}

} // namespace

LogLineKind log_line_kind(const QString& line)
{
    // "[HH:MM:SS] ", then the tag up to the next space. Only the tag counts: a file name or a
    // host in the message may hold any of the words.
    const QLatin1String stamp_end("] ");
    constexpr qsizetype tag_start = 11;
    if (!line.startsWith(QLatin1Char('[')) || line.mid(tag_start - 2, 2) != stamp_end)
        return LogLineKind::plain;
    const qsizetype space = line.indexOf(QLatin1Char(' '), tag_start);
    const QStringView tag =
        QStringView(line).mid(tag_start, space < 0 ? qsizetype{-1} : space - tag_start);
    if (tag == QLatin1String("OK"))
        return LogLineKind::ok;
    if (tag == QLatin1String("FAIL"))
        return LogLineKind::fail;
    if (tag == QLatin1String("INFO"))
        return LogLineKind::info;
    return LogLineKind::plain;
}

LogPane::LogPane(QWidget* parent)
    : QTextEdit(parent), schedule_(this, [this] { return drain(batch_budget); })
{
    setReadOnly(true);
    setUndoRedoEnabled(false); // a read-only log needs no undo, and it costs per line
    setTabChangesFocus(true);
    // The pane's padding is its only margin, so lines scrolling past its edge never come
    // closer to the border than the first line does.
    document()->setDocumentMargin(0);
}

void LogPane::append(const QString& line)
{
    // Lines still waiting came first, so they go in first.
    pending_.push_back(line);
    drain(std::chrono::steady_clock::duration::max());
}

void LogPane::queue(const QString& line)
{
    pending_.push_back(line);
    schedule_.request(batch_period);
}

bool LogPane::drain(std::chrono::steady_clock::duration budget)
{
    QStringList lines;
    while (!pending_.empty()) {
        lines.append(std::move(pending_.front()));
        pending_.pop_front();
        if (lines.size() * line_cost_ >= budget)
            break;
    }
    draw(lines);
    return !pending_.empty();
}

void LogPane::draw(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    const auto start = std::chrono::steady_clock::now();
    QScrollBar* scroll = verticalScrollBar();
    const bool follow = scroll->value() == scroll->maximum();

    // Each line is inserted as formatted text rather than parsed markup: it costs the same
    // for every line, keeps the line's own spacing, and a "<" or "&" in it (a file name can
    // hold one) shows literally instead of becoming markup.
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // One edit block: the document announces one change and lays the pane out once.
    cursor.beginEditBlock();
    for (const QString& text : lines) {
        const LineStyle style = style_for(log_line_kind(text));
        if (!doc->isEmpty())
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (style.pill_text != nullptr) {
            QTextCharFormat badge;
            badge.setBackground(QColor(QLatin1String(style.pill_bg)));
            badge.setForeground(QColor(QLatin1String(style.pill_fg)));
            badge.setFontWeight(800);
            cursor.insertText(QLatin1String(style.pill_text), badge);
            cursor.insertText(QStringLiteral(" "), QTextCharFormat());
        }
        QTextCharFormat body;
        body.setForeground(QColor(QLatin1String(style.text_colour)));
        cursor.insertText(text, body);
    }
    if (doc->blockCount() > LOG_LINES_KEPT + LOG_TRIM_STEP) {
        QTextCursor oldest(doc);
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            doc->blockCount() - LOG_LINES_KEPT);
        oldest.removeSelectedText();
    }
    cursor.endEditBlock();

    if (follow)
        scroll->setValue(scroll->maximum());
    const auto per_line = (std::chrono::steady_clock::now() - start) / lines.size();
    line_cost_ = (3 * line_cost_ + per_line) / 4;
}
