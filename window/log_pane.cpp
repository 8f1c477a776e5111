#include "log_pane.h"

#include "colours.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
    : QTextEdit(parent), pending_(LOG_LINES_KEPT), schedule_(this, [this] { drain(); })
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
    push(line);
    drain();
}

void LogPane::queue(const QString& line)
{
    push(line);
    schedule_.request();
}

void LogPane::push(const QString& line)
{
    const std::size_t slots = pending_.size();
    if (pending_count_ == slots) {
        // The pane would drop the oldest one as soon as these were drawn.
        pending_[pending_first_] = line;
        pending_first_ = (pending_first_ + 1) % slots;
        return;
    }
    pending_[(pending_first_ + pending_count_) % slots] = line;
    ++pending_count_;
}

void LogPane::drain()
{
    if (pending_count_ == 0)
        return;
    QScrollBar* scroll = verticalScrollBar();
    const bool follow = scroll->value() == scroll->maximum();
    append_pending();
    trim(follow);
    if (follow)
        scroll->setValue(scroll->maximum());
}

void LogPane::append_pending()
{
    // Each line is inserted as formatted text rather than parsed markup: it costs the same
    // for every line, keeps the line's own spacing, and a "<" or "&" in it (a file name can
    // hold one) shows literally instead of becoming markup.
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // One edit block: the document announces one change, and lays out only the new lines.
    cursor.beginEditBlock();
    const std::size_t slots = pending_.size();
    for (; pending_count_ > 0; --pending_count_) {
        QString& text = pending_[pending_first_];
        pending_first_ = (pending_first_ + 1) % slots;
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
        text = QString();
    }
    cursor.endEditBlock();
}

void LogPane::trim(bool follow)
{
    QTextDocument* doc = document();
    if (doc->blockCount() <= LOG_LINES_KEPT + LOG_TRIM_STEP)
        return;
    const QTextBlock first_kept = doc->findBlockByNumber(doc->blockCount() - LOG_LINES_KEPT);
    const QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const qreal gone = layout->blockBoundingRect(first_kept).top() -
                       layout->blockBoundingRect(doc->firstBlock()).top();
    QScrollBar* scroll = verticalScrollBar();
    const int was = scroll->value();
    // An edit of its own: the document merges all changes of one edit into one range and
    // lays out every line in it again, so a drop at the top in the same edit as an append
    // at the bottom would lay out every kept line. Alone, the kept lines are only moved.
    QTextCursor oldest(doc);
    oldest.setPosition(first_kept.position(), QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    if (!follow)
        scroll->setValue(was - qRound(gone));
}
