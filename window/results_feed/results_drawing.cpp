#include "results_feed/results_drawing.h"

#include "activity_log/log_pane.h"
#include "results_feed/draw_period.h"
#include "roster/roster.h"
#include "signals.h"

ResultsDrawing::ResultsDrawing(Signals* signals, Roster& roster, LogPane* log, QObject* parent)
    : QObject(parent), inbox_(LogPace::LINES_IN_A_BURST,
                              // From the thread that left the result: one wake per drawing at most.
                              [this] { Q_EMIT results_waiting(); }),
      roster_(roster), log_(log)
{
    timer_.setSingleShot(true);
    timer_.setInterval(DRAW_PERIOD);
    connect(&timer_, &QTimer::timeout, this, &ResultsDrawing::draw_now);
    connect(this, &ResultsDrawing::results_waiting, this, &ResultsDrawing::schedule,
            Qt::QueuedConnection);
    // Direct: each result is only left in the inbox, on the worker's thread, in the order
    // sent; an old worker finishing its last probe beside a new one leaves it there too.
    connect(
        signals, &Signals::log, this, [this](const QString& line) { inbox_.add_line(line); },
        Qt::DirectConnection);
    connect(
        signals, &Signals::updated, this, [this](int position) { inbox_.flag_position(position); },
        Qt::DirectConnection);
}

void ResultsDrawing::schedule()
{
    if (!timer_.isActive())
        timer_.start();
}

void ResultsDrawing::add_line_now(const QString& line)
{
    draw(&line);
}

void ResultsDrawing::draw_now()
{
    draw(nullptr);
}

void ResultsDrawing::draw(const QString* own_line)
{
    timer_.stop();
    // The window's line goes in after what was taken, never through the queue: a result left
    // after the hand-over is drawn after it, and the pace only ever skips results.
    const std::size_t own_lines = own_line != nullptr ? 1 : 0;
    inbox_.hand_over(batch_, [this, own_lines](std::size_t waiting, std::size_t dropped) {
        return pace_.share(waiting, dropped, own_lines, LogPace::Clock::now());
    });
    // Targets first: a record is written before its line is sent, so the table shows at least
    // what the log does.
    const QList<StatusChange> changes = roster_.draw_results(batch_.positions);
    log_->draw_lines(batch_.not_shown, batch_.lines, own_line);
    // Lines the pace held back go in with the next drawing.
    if (batch_.lines_left)
        timer_.start();
    if (!changes.isEmpty())
        Q_EMIT status_changed(changes);
    Q_EMIT drawn();
}
