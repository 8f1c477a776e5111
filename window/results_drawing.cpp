#include "results_drawing.h"

#include "draw_period.h"
#include "log_pane.h"
#include "signals.h"

ResultsDrawing::ResultsDrawing(Signals* signals, ResultsTable* table, LogPane* log, QObject* parent)
    : QObject(parent),
      inbox_(LogPane::LOG_LINES_KEPT,
             [this] {
                 // From the thread that left the result: one wake per drawing at most.
                 QMetaObject::invokeMethod(this, &ResultsDrawing::schedule, Qt::QueuedConnection);
             }),
      table_(table), log_(log)
{
    timer_.setSingleShot(true);
    timer_.setInterval(draw_period);
    connect(&timer_, &QTimer::timeout, this, &ResultsDrawing::draw_now);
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
    inbox_.add_line(line);
    draw(true);
}

void ResultsDrawing::draw_now()
{
    draw(false);
}

void ResultsDrawing::draw(bool show_newest_line)
{
    timer_.stop();
    inbox_.take(batch_);
    // Rows first: a record is written before its line is sent, so the table shows at least
    // what the log does.
    const ResultsTable::Drawn drawn = table_->draw_rows(batch_.rows);
    log_->draw_lines(batch_.lines, batch_.lines_dropped, show_newest_line);
    // Lines the log could not draw at once go in with the next drawing.
    if (log_->has_waiting())
        timer_.start();
    report(drawn);
}

void ResultsDrawing::draw_row(int row)
{
    report(table_->draw_row(row));
}

void ResultsDrawing::report(const ResultsTable::Drawn& drawn)
{
    if (drawn.current_row)
        Q_EMIT current_row_drawn();
    if (!drawn.changes.isEmpty())
        Q_EMIT status_changed(drawn.changes);
    Q_EMIT this->drawn();
}
