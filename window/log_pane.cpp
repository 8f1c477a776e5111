#include "log_pane.h"

#include "colours.h"
#include "log_line.h"
#include "log_time.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Marks a block that notes lines not shown, to tell it from a line when it is trimmed.
constexpr int NOTE_STATE = 1;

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
    // "[HH:MM:SS] ", then the tag up to the next space. Only the tag counts: a file name or a
    // host in the message may hold any of the words.
    const QLatin1String stamp_end("] ");
    constexpr qsizetype tag_start = 11;
    if (!line.startsWith(QLatin1Char('[')) || line.mid(tag_start - 2, 2) != stamp_end)
        return LogLineKind::plain;
    const qsizetype space = line.indexOf(QLatin1Char(' '), tag_start);
    const QStringView tag =
        QStringView(line).mid(tag_start, space < 0 ? qsizetype{-1} : space - tag_start);
    if (tag == QLatin1String(log_tag::ok))
        return LogLineKind::ok;
    if (tag == QLatin1String(log_tag::fail))
        return LogLineKind::fail;
    if (tag == QLatin1String(log_tag::info))
        return LogLineKind::info;
    return LogLineKind::plain;
}

LogPane::LogPane(QWidget* parent)
    : QTextEdit(parent), waiting_(LOG_LINES_KEPT), allowance_at_(std::chrono::steady_clock::now())
{
    setReadOnly(true);
    setUndoRedoEnabled(false); // a read-only log needs no undo, and it costs per line
    setTabChangesFocus(true);
    // The pane's padding is its only margin, so lines scrolling past its edge never come
    // closer to the border than the first line does.
    document()->setDocumentMargin(0);
    for (const LogLineKind kind :
         {LogLineKind::plain, LogLineKind::ok, LogLineKind::fail, LogLineKind::info}) {
        const LineStyle style = style_for(kind);
        LineLook& look = looks_[static_cast<int>(kind)];
        if (style.pill_text != nullptr) {
            look.pill = QLatin1String(style.pill_text);
            look.pill_format.setBackground(QColor(QLatin1String(style.pill_bg)));
            look.pill_format.setForeground(QColor(QLatin1String(style.pill_fg)));
            look.pill_format.setFontWeight(800);
        }
        look.text_format.setForeground(QColor(QLatin1String(style.text_colour)));
    }
}

std::size_t LogPane::allowance()
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - allowance_at_).count();
    allowance_at_ = now;
    allowance_ = std::min<double>(LINES_IN_A_BURST, allowance_ + seconds * LINES_PER_SECOND);
    return static_cast<std::size_t>(std::floor(allowance_));
}

void LogPane::draw_lines(std::vector<QString>& lines, std::size_t dropped, bool show_last)
{
    skipped_ += dropped;
    QString gone;
    for (QString& line : lines)
        if (waiting_.push(std::move(line), gone))
            ++skipped_;
    lines.clear();
    if (waiting_.empty() && skipped_ == 0)
        return;

    // Lines the pace will not reach in time are skipped, the oldest first; the window's own
    // line, the newest, never is.
    const std::size_t allowed = std::max<std::size_t>(allowance(), show_last ? 1 : 0);
    while (waiting_.size() > allowed) {
        waiting_.pop();
        ++skipped_;
    }
    const std::size_t count =
        show_last ? waiting_.size() : std::min<std::size_t>(waiting_.size(), LINES_PER_DRAWING);
    // A note waits for the lines after it, unless none are left to come.
    if (count == 0 && !waiting_.empty())
        return;
    // The window's own lines may go beyond the pace, but leave no debt behind them.
    allowance_ = std::max(0.0, allowance_ - static_cast<double>(count + (skipped_ > 0 ? 1 : 0)));

    QScrollBar* scroll = verticalScrollBar();
    const bool follow = scroll->value() == scroll->maximum();
    append_waiting(count, skipped_);
    skipped_ = 0;
    trim(follow);
    if (follow)
        scroll->setValue(scroll->maximum());
}

void LogPane::append_waiting(std::size_t count, std::size_t skipped)
{
    // Each line is inserted as formatted text rather than parsed markup: it costs the same
    // for every line, keeps the line's own spacing, and a "<" or "&" in it (a file name can
    // hold one) shows literally instead of becoming markup.
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    const QTextBlockFormat block_format;
    const QTextCharFormat plain_format;
    // One edit block: the document announces one change, and lays out only the new lines.
    cursor.beginEditBlock();
    if (skipped > 0) {
        if (!doc->isEmpty())
            cursor.insertBlock(block_format, plain_format);
        cursor.insertText(QStringLiteral("[%1] \u2026 %2 lines not shown")
                              .arg(log_stamp(local_time_of_day()))
                              .arg(skipped),
                          looks_[static_cast<int>(LogLineKind::plain)].text_format);
        cursor.block().setUserState(NOTE_STATE);
        tally_.not_shown += static_cast<std::int64_t>(skipped);
    }
    QString text;
    for (std::size_t i = 0; i < count; ++i) {
        const QString line = waiting_.pop();
        const LineLook& look = looks_[static_cast<int>(log_line_kind(line))];
        if (!doc->isEmpty())
            cursor.insertBlock(block_format, plain_format);
        if (look.pill.isEmpty()) {
            cursor.insertText(line, look.text_format);
        } else {
            cursor.insertText(look.pill, look.pill_format);
            // The space after the pill takes the text's format: one run of text to lay out
            // instead of two, and a space looks the same in either.
            text.resize(0); // keeps its buffer for the next line
            text += QLatin1Char(' ');
            text += line;
            cursor.insertText(text, look.text_format);
        }
    }
    cursor.endEditBlock();
    tally_.drawn += static_cast<std::int64_t>(count);
}

void LogPane::trim(bool follow)
{
    QTextDocument* doc = document();
    if (doc->blockCount() <= LOG_LINES_KEPT + LOG_TRIM_STEP)
        return;
    const QTextBlock first_kept = doc->findBlockByNumber(doc->blockCount() - LOG_LINES_KEPT);
    for (QTextBlock gone = doc->firstBlock(); gone != first_kept; gone = gone.next())
        if (gone.userState() != NOTE_STATE)
            ++tally_.trimmed;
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
