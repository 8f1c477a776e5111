#pragma once

#include "activity_log/log_pace.h"
#include "results_feed/result_inbox.h"
#include "status/status_change.h"

#include <QList>
#include <QObject>
#include <QTimer>

class LogPane;
class Roster;
class Signals;

// Shows what workers send: their results wait in an inbox, filled on the workers' threads,
// and are drawn together at most every `DRAW_PERIOD` (50 ms) in one drawing: the roster takes
// the targets whose records changed (its followers, the table among them, show them again
// and the status changes come back), and the log takes the newest lines. The table and the
// log of one drawing show the same moment, and the window's cost per second follows what it
// shows, not how many results arrive.
class ResultsDrawing : public QObject {
    Q_OBJECT
public:
    // Receives what `signals` sends from now on, directly on the sending thread.
    ResultsDrawing(Signals* signals, Roster& roster, LogPane* log, QObject* parent);

    // Logs `line` the window writes now, after everything sent before it, and draws. The line
    // never waits and is never skipped.
    void add_line_now(const QString& line);
    void draw_now();

Q_SIGNALS:
    // From a drawing that found targets whose status changed.
    void status_changed(const QList<StatusChange>& changes);
    // After each drawing.
    void drawn();
    // From any thread: the first results since the last drawing are waiting in the inbox.
    void results_waiting();

private:
    // Draws what waits, then the window's `own_line` if any.
    void draw(const QString* own_line);
    // On the first result after a drawing: the next drawing is one period away.
    void schedule();

    ResultInbox inbox_;
    ResultInbox::Batch batch_;
    LogPace pace_;
    Roster& roster_;
    LogPane* log_;
    QTimer timer_;
};
