#pragma once

#include "activity_log/log_pace.h"
#include "results_feed/result_inbox.h"
#include "status/status_change.h"

#include <QList>
#include <QObject>
#include <QTimer>

class LogPane;
class ResultsTable;
class Signals;
class StatusWatch;

// Shows what workers send: their results wait in an inbox, filled on the workers' threads,
// and are drawn together at most every `DRAW_PERIOD` (50 ms) in one drawing: the status
// changes, the rows whose records changed and the newest log lines. The table and the
// log of one drawing show the same moment, and the window's cost per second follows what it
// shows, not how many results arrive.
class ResultsDrawing : public QObject {
    Q_OBJECT
public:
    // Receives what `signals` sends from now on, directly on the sending thread.
    ResultsDrawing(Signals* signals, StatusWatch& status, ResultsTable* table, LogPane* log,
                   QObject* parent);

    // Logs `line` the window writes now, after everything sent before it, and draws. The line
    // never waits and is never skipped.
    void add_line_now(const QString& line);
    void draw_now();
    // Lines sent wait to be drawn (the pace holds them for the next drawing).
    bool lines_waiting() { return inbox_.has_lines(); }

Q_SIGNALS:
    // From a drawing that found targets whose status changed.
    void status_changed(const QList<StatusChange>& changes);
    // From a drawing that drew the table's current row.
    void current_row_drawn();
    // After each drawing.
    void drawn();
    // From any thread: the first results since the last drawing are waiting in the inbox.
    void results_waiting();

private:
    // Draws what waits, then the window's `own_line` if any.
    void draw(const QString* own_line);
    void tell(const QList<StatusChange>& changes, bool current_marked);
    // On the first result after a drawing: the next drawing is one period away.
    void schedule();

    ResultInbox inbox_;
    ResultInbox::Batch batch_;
    LogPace pace_;
    StatusWatch& status_;
    ResultsTable* table_;
    LogPane* log_;
    QTimer timer_;
};
