// The activity log pane and the header status pills.
#include "main_window.h"

#include "colours.h"
#include "formatting.h"
#include "pill.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <chrono>

namespace {

struct LineStyle {
    const char* pill_text; // none for a plain line
    const char* pill_bg;
    const char* pill_fg;
    const char* text_colour;
};

// First match wins, in this order, tested on the whole line.
LineStyle style_for(const QString& text)
{
    if (text.contains(QLatin1String(" OK ")) || text.contains(QLatin1String("] OK")))
        return {"OK", colour::log_ok_bg, colour::log_ok_fg, colour::log_ok_text};
    if (text.contains(QLatin1String(" FAIL")))
        return {"FAIL", colour::log_fail_bg, colour::log_fail_fg, colour::log_fail_text};
    if (text.contains(QLatin1String("INFO")))
        return {"INFO", colour::log_info_bg, colour::log_info_fg, colour::log_info_text};
    return {nullptr, nullptr, nullptr, colour::log_plain_text};
}

} // namespace

void MainWindow::append_log(const QString& text)
{
    // Results still waiting to be drawn came first, so they go in first.
    drain_results(std::chrono::steady_clock::duration::max());
    draw_log_lines({text});
}

void MainWindow::draw_log_lines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    const auto start = std::chrono::steady_clock::now();
    QScrollBar* scroll = log->verticalScrollBar();
    const bool follow = scroll->value() == scroll->maximum();

    // Each line is inserted as formatted text rather than parsed markup: it costs the same
    // for every line, keeps the line's own spacing, and a "<" or "&" in it (a file name can
    // hold one) shows literally instead of becoming markup.
    QTextDocument* document = log->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // One edit block: the document announces one change and lays the pane out once.
    cursor.beginEditBlock();
    for (const QString& text : lines) {
        const LineStyle style = style_for(text);
        if (!document->isEmpty())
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
    if (document->blockCount() > LOG_LINES_KEPT + LOG_TRIM_STEP) {
        QTextCursor oldest(document);
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            document->blockCount() - LOG_LINES_KEPT);
        oldest.removeSelectedText();
    }
    cursor.endEditBlock();

    if (follow)
        scroll->setValue(scroll->maximum());
    const auto per_line = (std::chrono::steady_clock::now() - start) / lines.size();
    log_line_cost = (3 * log_line_cost + per_line) / 4;
}

void MainWindow::refresh_top_pills()
{
    const QString bg = QLatin1String(colour::pill_bg);
    const QString muted = QLatin1String(colour::pill_muted);
    if (!worker || !started_at) {
        pill_state->setMinimumWidth(0);
        pill_uptime->setMinimumWidth(0);
        pill_state->setText(pill(QStringLiteral("IDLE"), bg, muted));
        pill_uptime->setText(pill(QStringLiteral("Uptime: %1").arg(no_value()), bg, muted));
        return;
    }
    const auto up = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::steady_clock::now() - *started_at)
                        .count();
    int online = 0;
    for (const auto& target : targets)
        if (target->last_reason() == reason::ok)
            ++online;
    pill_state->setMinimumWidth(pill_state_running_width);
    pill_uptime->setMinimumWidth(pill_uptime_running_width);
    pill_state->setText(
        pill(QStringLiteral("RUNNING \u2022 %1/%2 ONLINE").arg(online).arg(targets.size()), bg,
             QLatin1String(colour::pill_running)));
    pill_uptime->setText(pill(QStringLiteral("Uptime: %1s").arg(up), bg, muted));
}
