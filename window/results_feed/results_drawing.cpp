#include "results_feed/results_drawing.h"

#include "activity_log/log_pane.h"
#include "results_feed/draw_period.h"
#include "results_table/results_table.h"
#include "signals.h"
#include "status/status_watch.h"

ResultsDrawing::ResultsDrawing(Signals* signals, StatusWatch& status, ResultsTable* table,
                               LogPane* log, QObject* parent)
    : QObject(parent), inbox_(LogPace::LINES_IN_A_BURST,
                              // From the thread that left the result: one wake per drawing at most.
                              [this] { Q_EMIT results_waiting(); }),
      status_(status), table_(table), log_(log)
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
        signals, &Signals::updated, this, [this](int row) { inbox_.flag_row(row); },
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
    // after the take is drawn after it, and the pace only ever skips results.
    const std::size_t own_lines = own_line != nullptr ? 1 : 0;
    inbox_.take(batch_, [this, own_lines](std::size_t waiting, std::size_t dropped) {
        return pace_.share(waiting, dropped, own_lines, LogPace::Clock::now());
    });
    // Rows first: a record is written before its line is sent, so the table shows at least
    // what the log does.
    const QList<StatusChange> changes = status_.take(batch_.rows);
    const bool current_marked = table_->mark_rows(batch_.rows);
    log_->draw_lines(batch_.not_shown, batch_.lines, own_line);
    // Lines the pace held back go in with the next drawing.
    if (batch_.lines_left)
        timer_.start();
    tell(changes, current_marked);
}

void ResultsDrawing::tell(const QList<StatusChange>& changes, bool current_marked)
{
    if (current_marked)
        Q_EMIT current_row_drawn();
    if (!changes.isEmpty())
        Q_EMIT status_changed(changes);
    Q_EMIT drawn();
}
