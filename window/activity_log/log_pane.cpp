#include "activity_log/log_pane.h"

#include "log_line.h"
#include "log_time.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Marks a block that notes lines not shown, to tell it from a line when it is trimmed.
constexpr int NOTE_STATE = 1;

} // namespace

LogPane::LogPane(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false); // a read-only log needs no undo, and it costs per line
    setTabChangesFocus(true);
    // The pane's padding is its only margin, so lines scrolling past its edge never come
    // closer to the border than the first line does.
    document()->setDocumentMargin(0);
    for (const LogLineKind kind :
         {LogLineKind::plain, LogLineKind::ok, LogLineKind::fail, LogLineKind::info})
        looks_[static_cast<int>(kind)] = line_look(kind);
    // Every line begins with latin text, its time stamp or the greeting, so it reads left to
    // right. Told so, the layout does not search each line for its direction again whenever
    // it places it, as it does for all the kept lines when the oldest are dropped.
    line_block_.setLayoutDirection(Qt::LeftToRight);
    // A millisecond away, the drop comes after the drawing's paint, already waiting (always
    // with the Linux event loop, which handles timers after waiting events; as a rule on
    // Windows, where the timer's event comes a millisecond later). A zero timer would not: on
    // Windows that is a plain posted event, handled before a paint.
    trim_timer_.setSingleShot(true);
    trim_timer_.setInterval(1);
    connect(&trim_timer_, &QTimer::timeout, this, &LogPane::trim);

    // Whether the view follows is the reader's choice, made by scrolling; a change of the
    // pane's size or of its lines' layout moves the bottom, and a following view goes with it.
    QScrollBar* scroll = verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { following_ = value == scroll->maximum(); });
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (following_)
            scroll->setValue(maximum);
    });
}

void LogPane::keyPressEvent(QKeyEvent* event)
{
    // Read-only, the pane has no cursor for these keys to move: they move the view.
    const bool to_end = event->matches(QKeySequence::MoveToEndOfDocument);
    if (to_end || event->matches(QKeySequence::MoveToStartOfDocument)) {
        QScrollBar* scroll = verticalScrollBar();
        scroll->setValue(to_end ? scroll->maximum() : scroll->minimum());
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void LogPane::draw_lines(std::size_t not_shown, const std::vector<QString>& lines,
                         const QString* own_line)
{
    if (not_shown == 0 && lines.empty() && own_line == nullptr)
        return;
    if (trim_timer_.isActive()) {
        trim_timer_.stop();
        trim();
    }
    QScrollBar* scroll = verticalScrollBar();
    const bool follow = following_;

    // Each line is inserted as formatted text rather than parsed markup: it costs the same
    // for every line, keeps the line's own spacing, and a "<" or "&" in it (a file name can
    // hold one) shows literally instead of becoming markup.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit block: the document announces one change, and lays out only the new lines.
    cursor.beginEditBlock();
    if (not_shown > 0) {
        append_line(cursor, not_shown_note(local_time_of_day(), not_shown));
        cursor.block().setUserState(NOTE_STATE);
        tally_.not_shown += static_cast<std::int64_t>(not_shown);
    }
    for (const QString& line : lines)
        append_line(cursor, line);
    if (own_line != nullptr)
        append_line(cursor, *own_line);
    cursor.endEditBlock();
    tally_.drawn += static_cast<std::int64_t>(lines.size() + (own_line != nullptr ? 1 : 0));

    if (follow)
        scroll->setValue(scroll->maximum());
    if (document()->blockCount() > LOG_LINES_KEPT + LOG_TRIM_STEP)
        trim_timer_.start();
}

void LogPane::append_line(QTextCursor& cursor, const QString& line)
{
    const LineLook& look = looks_[static_cast<int>(log_line_kind(line))];
    const QTextCharFormat& text_format =
        is_latin_text(line) ? look.latin_text_format : look.text_format;
    if (document()->isEmpty())
        cursor.setBlockFormat(line_block_);
    else
        cursor.insertBlock(line_block_, QTextCharFormat());
    if (look.pill.isEmpty()) {
        cursor.insertText(line, text_format);
        return;
    }
    cursor.insertText(look.pill, look.pill_format);
    // The space after the pill takes the text's format: one run of text to lay out instead
    // of two, and a space looks the same in either.
    text_.resize(0); // keeps its buffer for the next line
    text_ += QLatin1Char(' ');
    text_ += line;
    cursor.insertText(text_, text_format);
}

void LogPane::trim()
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
    const bool follow = following_;
    // An edit of its own: the document merges all changes of one edit into one range and
    // lays out every line in it again, so a drop at the top in the same edit as an append
    // at the bottom would lay out every kept line. Alone, the kept lines are only moved.
    QTextCursor oldest(doc);
    oldest.setPosition(first_kept.position(), QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    scroll->setValue(follow ? scroll->maximum() : was - qRound(gone));
}
